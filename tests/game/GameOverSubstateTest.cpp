// The game-over overlay: the dead character with its death sound, the camera
// drifting from frame 12 of the death animation, the loop music started once
// (with the stage's suffix, quietly under the voice line on one stage), the
// retry (once, 0.7 s, a 2 s fade, the song rebuilt) and the way back to the
// menus; characters and sounds that are missing.
#include <gtest/gtest.h>

#include "Boyfriend.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "SongEndFixture.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxKey.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"

namespace {

int soundsPlaying(const Ref<Sound>& wanted) {
    int count = 0;
    if (!wanted) return 0;
    for (const Ref<FlxSound>& sound : FlxG::sound->list->members)
        if (sound && sound->sound() == wanted) ++count;
    return count;
}

bool musicIs(const std::string& key) {
    return FlxG::sound->music && FlxG::sound->music->sound() && FlxG::sound->music->sound() == Paths::music(key);
}

std::string animOf(const FlxSprite& sprite) {
    return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : std::string();
}

class GameOverSubstateTest : public SongEndFixture {
protected:
    // Plays the song, then lets health run out: the overlay is open after one frame.
    Ref<GameOverSubstate> die() {
        startPlaying();
        return runOutOfHealth();
    }
    // Lets the health of the song already playing run out.
    Ref<GameOverSubstate> runOutOfHealth() {
        state->health = 0;
        driver->step(2);  // the check, then the overlay opens
        auto overlay = GameOverSubstate::instance.lock();
        EXPECT_NE(overlay, nullptr);
        EXPECT_EQ(state->subState, overlay);
        return overlay;
    }
    void press(int key) {
        driver->keyDown(key);
        driver->step();
        driver->keyUp(key);
    }
    int heard(const std::string& event) const { return static_cast<int>(logged(event).size()); }
    std::vector<Value> argumentsOf(const std::string& event) const {
        std::vector<Value> out;
        for (const auto& host : state->hosts)
            for (const auto& [name, args] : host->calls)
                if (name == event && !args.empty()) out.push_back(args[0]);
        return out;
    }
};

TEST_F(GameOverSubstateTest, TheDeathSoundThenTheDriftFromFrame12ThenTheLoopMusicOnce) {
    auto overlay = die();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(soundsPlaying(Paths::sound("qvr_loss_sfx")), 1);
    EXPECT_EQ(Conductor::bpm, 100);
    EXPECT_EQ(animOf(*overlay->boyfriend), "firstDeath");
    EXPECT_EQ(FlxG::camera->target, nullptr);
    EXPECT_EQ(heard("onGameOverStart"), 1);
    // The scripts know, from the construction on.
    for (const auto& host : state->hosts) {
        bool told = false;
        for (const auto& [name, value] : host->globals) told = told || (name == "inGameOver" && value == Value(true));
        EXPECT_TRUE(told) << host->scriptName;
    }

    // The camera stays put until frame 12 of the death animation.
    FlxAnimation* death = overlay->boyfriend->animation->curAnim.get();
    ASSERT_NE(death, nullptr);
    ASSERT_GT(death->numFrames(), 12);
    for (int frames = 0; death->curFrame() < 12 && frames < 60; ++frames) {
        EXPECT_FALSE(overlay->updateCamera) << "frame " << death->curFrame();
        EXPECT_EQ(FlxG::camera->target, nullptr);
        driver->step();
    }
    EXPECT_TRUE(overlay->updateCamera);
    EXPECT_EQ(FlxG::camera->target, overlay->camFollowPos);
    const double before = overlay->camFollowPos->x;
    driver->step();
    EXPECT_NEAR(overlay->camFollowPos->x, before + (overlay->camFollow->x - before) * 0.01, 1e-6);

    // The animation's end starts the loop music, once.
    ASSERT_TRUE(stepUntil([&] { return musicIs("gameOver"); }, 60));
    Ref<FlxSound> loop = FlxG::sound->music;
    EXPECT_EQ(loop->volume(), 1);
    EXPECT_TRUE(overlay->boyfriend->startedDeath);
    // The scripts keep their frame events through the overlay.
    const int updates = heard("onUpdate"), posts = heard("onUpdatePost");
    driver->step(30);
    EXPECT_EQ(animOf(*overlay->boyfriend), "deathLoop");
    EXPECT_TRUE(loop->playing());
    EXPECT_EQ(heard("onUpdate"), updates + 30);
    EXPECT_EQ(heard("onUpdatePost"), posts + 30);
}

TEST_F(GameOverSubstateTest, ACharacterWithoutALoopStartsTheMusicOnlyOnce) {
    // The default player's sheet with a death animation and no loop.
    write("mods/characters/bf-no-loop.json",
          R"({"image": "characters/BOYFRIEND", "position": [0, 0], "healthicon": "bf", "flip_x": true,
              "animations": [{"anim": "firstDeath", "name": "BF dies", "fps": 24, "loop": false,
                              "indices": [], "offsets": [0, 0]}]})");
    startPlaying();
    GameOverSubstate::characterName = "bf-no-loop";
    auto overlay = runOutOfHealth();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(stepUntil([&] { return musicIs("gameOver"); }, 90));
    Ref<FlxSound> loop = FlxG::sound->music;
    const double started = loop->time();
    driver->step(30);
    EXPECT_EQ(animOf(*overlay->boyfriend), "firstDeath");
    EXPECT_GT(loop->time(), started) << "the music restarted";
}

TEST_F(GameOverSubstateTest, AcceptRetriesOnceThenFadesAndRebuildsTheSong) {
    auto overlay = die();
    ASSERT_NE(overlay, nullptr);
    driver->step(50);
    press(FlxKey::ENTER);
    EXPECT_TRUE(overlay->isEnding);
    EXPECT_EQ(animOf(*overlay->boyfriend), "deathConfirm");
    EXPECT_FALSE(FlxG::sound->music && FlxG::sound->music->playing());
    const Ref<Sound> endMusic = Paths::music("gameOverEnd");
    EXPECT_EQ(soundsPlaying(endMusic), 1);
    EXPECT_EQ(argumentsOf("onGameOverConfirm"), std::vector<Value>{Value(true)});
    // A second press changes nothing.
    press(FlxKey::ENTER);
    EXPECT_EQ(soundsPlaying(endMusic), 1);
    EXPECT_EQ(argumentsOf("onGameOverConfirm").size(), 1u);

    driver->step(38);  // 0.67 s after the press
    EXPECT_EQ(FlxG::camera->fadeAlpha(), 0);
    driver->step(64);  // 1.7 s: the fade to black is on its way
    EXPECT_GT(FlxG::camera->fadeAlpha(), 0.4);
    EXPECT_LT(FlxG::camera->fadeAlpha(), 0.6);
    EXPECT_EQ(current<PlayState>(), state);
    // 2.7 s: the fade is done; the wipe and the rebuilt song follow.
    ASSERT_TRUE(stepUntil([&] { return current<PlayState>() != nullptr && current<PlayState>() != state; }, 120));
    auto again = current<PlayState>();
    EXPECT_FALSE(again->isDead);
    EXPECT_EQ(PlayState::deathCounter, 1) << "the retry counts the death";
}

TEST_F(GameOverSubstateTest, BackLeavesForTheMenuOfTheModeWithTheMenuMusic) {
    for (bool story : {false, true}) {
        SCOPED_TRACE(story ? "story" : "free play");
        if (driver) {
            driver.reset();
            log.clear();
            state = makeRef<RecordingPlayState>(log);
        }
        PlayState::isStoryMode = story;
        auto overlay = die();
        ASSERT_NE(overlay, nullptr);
        PlayState::seenCutscene = true;
        press(FlxKey::ESCAPE);
        EXPECT_TRUE(musicIs("freakyMenu"));
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::seenCutscene);
        EXPECT_EQ(argumentsOf("onGameOverConfirm"), std::vector<Value>{Value(false)});
        if (story) EXPECT_TRUE(reached<StoryMenuState>());
        else EXPECT_TRUE(reached<FreeplayState>());
    }
}

TEST_F(GameOverSubstateTest, TheStageChoosesTheLoopMusicAndTheChoiceLastsUntilTheNextOverlay) {
    const std::pair<const char*, const char*> suffixes[] = {
        {"copyright", "-copyright"}, {"inferno", "-inferno"}, {"jumperr", "-jumperr"},
        {"ashenmoor", "-tormented"}, {"victim", "-victim"},   {"stage", ""},
        {"Ashenmoor", ""},           {"", ""},
    };
    for (const auto& [stage, suffix] : suffixes) EXPECT_EQ(GameOverSubstate::suffixForStage(stage), suffix) << stage;

    PlayState::SONG.asRecord()->set("stage", "ashenmoor");
    auto overlay = die();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(GameOverSubstate::characterStuff, "-tormented");
    ASSERT_TRUE(stepUntil([] { return musicIs("gameOver-tormented"); }, 60));
    // Leaving keeps the suffix; scripts read it until the next overlay opens.
    press(FlxKey::ESCAPE);
    ASSERT_TRUE(reached<FreeplayState>());
    EXPECT_EQ(GameOverSubstate::characterStuff, "-tormented");
}

TEST_F(GameOverSubstateTest, OnTheJumperrStageTheLoopIsQuietUntilTheVoiceLineEnds) {
    PlayState::SONG.asRecord()->set("stage", "jumperr");
    auto overlay = die();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(stepUntil([] { return musicIs("gameOver-jumperr"); }, 60));
    EXPECT_TRUE(overlay->playingDeathSound);
    EXPECT_NEAR(FlxG::sound->music->volume(), 0.2, 1e-9);
    int lines = 0;
    for (int n = 1; n <= 11; ++n) lines += soundsPlaying(Paths::sound("jumperr lines/jumperrline" + std::to_string(n)));
    EXPECT_EQ(lines, 1);
    // The line ends, then a short fade brings the music to full volume.
    EXPECT_TRUE(stepUntil([] { return FlxG::sound->music->volume() == 1; }, 20 * 60));
}

TEST_F(GameOverSubstateTest, WithoutADeathAnimationOrItsSoundsTheOverlayStillAnswers) {
    write("mods/characters/bf-still.json",
          R"({"image": "characters/BOYFRIEND", "position": [0, 0], "healthicon": "bf",
              "animations": [{"anim": "idle", "name": "BF idle dance", "fps": 24, "loop": false,
                              "indices": [], "offsets": [0, 0]}]})");
    startPlaying();
    GameOverSubstate::characterName = "bf-still";
    GameOverSubstate::deathSoundName = "no-such-sound";
    GameOverSubstate::endSoundName = "no-such-music";
    auto overlay = runOutOfHealth();
    ASSERT_NE(overlay, nullptr);
    driver->step(120);
    EXPECT_FALSE(overlay->updateCamera);
    EXPECT_EQ(FlxG::camera->target, nullptr);
    EXPECT_FALSE(FlxG::sound->music && FlxG::sound->music->playing());
    press(FlxKey::ENTER);
    EXPECT_TRUE(overlay->isEnding);
    ASSERT_TRUE(stepUntil([&] { return current<PlayState>() != nullptr && current<PlayState>() != state; }, 300));
}

TEST_F(GameOverSubstateTest, ADeathCharacterWithoutAFileIsTheDefaultUnderItsName) {
    startPlaying();
    GameOverSubstate::characterName = "nobody-dead";
    auto overlay = runOutOfHealth();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->boyfriend->curCharacter, "nobody-dead");
    EXPECT_EQ(animOf(*overlay->boyfriend), "firstDeath");
}

}  // namespace
