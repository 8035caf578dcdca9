// The countdown's ticks on a running song: the notes' alpha per scroll
// setting and stage, the pictures of pixel stages, and the girlfriend's
// dance period under any gfSpeed a script writes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Character.h"
#include "ClientPrefs.h"
#include "Note.h"
#include "RunningSongFixture.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"

namespace {

class PlayStateCountdownTest : public RunningSongFixture {
protected:
    void TearDown() override {
        // These are static and outlive the state, so values left here would reach the tests that
        // follow.
        ClientPrefs::middleScroll = false;
        PlayState::curStage = "";
        PlayState::isPixelStage = false;
        RunningSongFixture::TearDown();
    }
    // Steps until the scripts heard this many countdown ticks in all.
    bool ticks(std::size_t wanted) {
        // The limit of 600 frames makes a countdown that never ticks fail the test instead of
        // hanging it.
        for (int frame = 0; frame < 600 && count("onCountdownTick") < wanted; ++frame) driver->step();
        return count("onCountdownTick") >= wanted;
    }
    // The key of a picture's graphic ("" without one).
    static std::string keyOf(const Ref<FlxSprite>& picture) {
        return picture && picture->graphic ? picture->graphic->key : "";
    }
};

TEST_F(PlayStateCountdownTest, EachTickSetsTheNotesAlphaByScrollSettingAndStage) {
    struct Case {
        bool middleScroll;
        const char* stage;
        double player, opponent;  // alpha after a tick, from a multAlpha of 0.8
    };
    // The alpha is multAlpha, halved under middle scroll and, for the opponent, on "dancingguy".
    // The two reasons do not add up: with both the result is 0.8 / 2 = 0.4, not 0.2.
    for (const Case& c : {Case{false, "stage", 0.8, 0.8}, Case{true, "stage", 0.4, 0.4},
                          Case{false, "dancingguy", 0.8, 0.4}, Case{true, "dancingguy", 0.4, 0.4}}) {
        SCOPED_TRACE(std::string(c.stage) + (c.middleScroll ? ", middle scroll" : ""));
        freshState();
        start();
        ClientPrefs::middleScroll = c.middleScroll;
        PlayState::curStage = c.stage;
        // A minute ahead of the song, so neither note comes due during the countdown.
        Ref<Note> player = playerNote(60000, 0);
        auto opponent = makeRef<Note>(60000, 1);
        state->notes->add(opponent);
        for (const Ref<Note>& note : {player, opponent}) {
            // The alpha is set to 1 first, a value no case expects, so a tick that did nothing
            // would be noticed.
            note->multAlpha = 0.8;
            note->setAlpha(1);
        }
        ASSERT_TRUE(ticks(1));
        EXPECT_FALSE(player->copyAlpha);
        EXPECT_FALSE(opponent->copyAlpha);
        EXPECT_DOUBLE_EQ(player->alpha(), c.player);
        EXPECT_DOUBLE_EQ(opponent->alpha(), c.opponent);
    }
}

TEST_F(PlayStateCountdownTest, PixelStagesShowThePixelPicturesUnsmoothedAtSixTimesTheirSize) {
    for (const bool pixel : {false, true}) {
        SCOPED_TRACE(pixel ? "pixel stage" : "normal stage");
        freshState();
        start();
        PlayState::isPixelStage = pixel;
        struct Shown {
            Ref<FlxSprite> PlayState::*field;
            const char* normal;
            const char* pixelKey;
        };
        for (const Shown& s : {Shown{&PlayState::countdownReady, "images/ready.png", "pixelUI/ready-pixel.png"},
                               Shown{&PlayState::countdownSet, "images/set.png", "pixelUI/set-pixel.png"},
                               Shown{&PlayState::countdownGo, "images/go.png", "pixelUI/date-pixel.png"}}) {
            // Checked on the frame its tick makes it (it fades out over a beat).
            const Ref<FlxSprite>& picture = (*state).*(s.field);
            // The reference is to the state's own field, so the loop sees the picture on the frame
            // it is assigned. A copy would stay null and run to the limit.
            for (int frame = 0; frame < 300 && !picture; ++frame) driver->step();
            ASSERT_TRUE(picture);
            const std::string key = keyOf(picture);
            EXPECT_TRUE(key.ends_with(pixel ? s.pixelKey : s.normal)) << key;
            // Smoothing would blur enlarged pixel art, so a pixel stage turns it off whatever the
            // setting says.
            EXPECT_EQ(picture->antialiasing, !pixel && ClientPrefs::globalAntialiasing);
            const double zoom = pixel ? PlayState::daPixelZoom : 1;
            // One pixel of slack leaves room for a width cut to whole pixels.
            EXPECT_NEAR(picture->frameWidth * picture->scale->x, picture->frameWidth * zoom, 1) << key;
            EXPECT_NEAR(picture->scale->y, picture->scale->x, 1e-9);
        }
    }
}

TEST_F(PlayStateCountdownTest, AnyGfSpeedAScriptWritesGivesADefinedDancePeriod) {
    // Multiplying INT_MAX by a period of 2 would overflow an int, and a remainder by 0 has no
    // result. Both are undefined in C++, so the beats must get through these values without doing
    // either.
    for (const int gfSpeed : {INT_MAX, INT_MIN, -1, 0}) {
        SCOPED_TRACE(gfSpeed);
        freshState();
        start();
        ASSERT_TRUE(state->gf);
        state->gf->danceEveryNumBeats = 2;
        state->gfSpeed = gfSpeed;
        ASSERT_TRUE(ticks(5));  // the whole countdown
        // The last beat is put one behind the current one, so beat 4 counts as new when beatHit
        // runs.
        state->curBeat = 4;
        state->lastBeatHit = 3;
        state->beatHit();
        // The script's value itself is left as written, and only the period worked out from it is
        // made usable.
        EXPECT_EQ(state->gfSpeed, gfSpeed);
    }
}

}  // namespace
