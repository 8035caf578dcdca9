// The built-in openings of five songs in story mode, played by the headless
// game on the content pack: the white flash of "monster", the lights of
// "winter-horrorland" and the school songs' fade into the pixel dialogue box,
// each ending in the countdown; seen once, they are not played again.
#include <gtest/gtest.h>

#include <string>

#include "Boyfriend.h"
#include "DialogueBox.h"
#include "DialoguePlayFixture.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

class StoryIntroTest : public DialoguePlayFixture {
protected:
    // Frames until the countdown has started, -1 when it does not within max.
    int framesUntilCountdown(int max = 900) {
        for (int i = 0; i <= max; ++i) {
            if (state->startedCountdown) return i;
            frames(1);
        }
        return -1;
    }
};

TEST_F(StoryIntroTest, MonsterFlashesWhiteThenCountsIn) {
    play("monster", true);
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_FALSE(state->camHUD->visible);
    EXPECT_FALSE(state->startedCountdown);
    ASSERT_TRUE(state->boyfriend);
    ASSERT_TRUE(state->boyfriend->animation->curAnim);
    EXPECT_EQ(state->boyfriend->animation->curAnim->name, "scared");

    // 0.1 s of delay and 1 s of fade, counted from the first frame.
    frames(60);
    EXPECT_FALSE(state->startedCountdown);
    int waited = framesUntilCountdown(30);
    EXPECT_GE(waited, 1);
    EXPECT_TRUE(state->camHUD->visible);
}

TEST_F(StoryIntroTest, WinterTurnsTheLightsOnAndZoomsBack) {
    play("winter-horrorland", true);
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_FALSE(state->camHUD->visible);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.5);
    EXPECT_DOUBLE_EQ(state->camFollow->x, 400);
    EXPECT_DOUBLE_EQ(state->camFollow->y, -2050);

    frames(50);  // past 0.8 s: the HUD is back and the zoom eases back
    EXPECT_TRUE(state->camHUD->visible);
    EXPECT_LT(FlxG::camera->zoom, 1.5);
    EXPECT_FALSE(state->startedCountdown);
    frames(140);  // 3.3 s in all
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_GE(framesUntilCountdown(20), 0);
    EXPECT_NEAR(FlxG::camera->zoom, state->defaultCamZoom, 1e-9);
}

TEST_F(StoryIntroTest, SchoolSongsFadeIntoTheirBoxWhichStartsTheCountdown) {
    for (const char* song : {"senpai", "roses", "thorns"}) {
        SCOPED_TRACE(song);
        PlayState::seenCutscene = false;
        play(song, true);
        const bool thorns = std::string(song) == "thorns";
        EXPECT_TRUE(PlayState::seenCutscene);
        EXPECT_TRUE(state->inCutscene);
        EXPECT_FALSE(member<DialogueBox>());
        EXPECT_EQ(state->camHUD->visible, !thorns);

        // Seven 0.3 s steps of the cover (drawn on "senpai" only).
        frames(120);
        EXPECT_FALSE(member<DialogueBox>());
        Ref<DialogueBox> box;
        ASSERT_TRUE(stepUntil([&] { return bool(box = member<DialogueBox>()); }, thorns ? 900 : 20));
        EXPECT_TRUE(state->camHUD->visible);

        // The box opens and types; ACCEPT skips, advances and, on the last
        // line, closes it: 1.5 s later the countdown starts.
        ASSERT_TRUE(stepUntil([&] { return box->dialogueStarted; }, 120));
        int lines = 0;
        while (!box->isEnding && lines < 20) {
            if (!box->dialogueEnded) accept();  // skip
            EXPECT_TRUE(box->dialogueEnded);
            frames(1);
            accept();
            ++lines;
        }
        EXPECT_EQ(lines, static_cast<int>(state->dialogue.size()));
        EXPECT_FALSE(state->startedCountdown);
        int waited = framesUntilCountdown(120);
        EXPECT_GE(waited, 85);
        EXPECT_LE(waited, 92);
        driver.reset();
    }
}

TEST_F(StoryIntroTest, ThornsExplodesBeforeItsBox) {
    play("thorns", true);
    frames(130);  // the cover's seven steps
    Ref<FlxSprite> senpaiEvil;
    for (const Ref<FlxBasic>& basic : state->members.snapshot())
        if (auto sprite = std::dynamic_pointer_cast<FlxSprite>(basic))
            if (sprite->animation->exists("idle") && sprite->frames) senpaiEvil = sprite;
    ASSERT_TRUE(senpaiEvil);
    EXPECT_LT(senpaiEvil->alpha(), 1);
    ASSERT_TRUE(stepUntil([&] { return senpaiEvil->animation->curAnim != nullptr; }, 200));
    EXPECT_EQ(senpaiEvil->animation->curAnim->name, "idle");
    EXPECT_FALSE(member<DialogueBox>());
    // The sound of its end takes the sprite and the red cover away and
    // brings the box.
    ASSERT_TRUE(stepUntil([&] { return bool(member<DialogueBox>()); }, 900));
    EXPECT_FALSE(isMember(senpaiEvil));
    EXPECT_TRUE(state->camHUD->visible);
}

TEST_F(StoryIntroTest, SeenOrFreePlayGoesStraightToTheCountdown) {
    for (bool story : {true, false}) {
        SCOPED_TRACE(story);
        PlayState::seenCutscene = story;
        play("senpai", story);
        EXPECT_TRUE(state->startedCountdown);
        EXPECT_FALSE(member<DialogueBox>());
        driver.reset();
    }
    PlayState::seenCutscene = false;
    play("tutorial", true);  // a story song without an intro (daybreak's script opens its dialogue)
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_TRUE(PlayState::seenCutscene);
}

}  // namespace
