// One frame of the play state at a time: the countdown's start and its hold,
// spawning windows, notes following their receptors, the score and time
// texts, the health clamp, the start-time skip and the reset key.
#include <gtest/gtest.h>

#include <cmath>

#include "Note.h"
#include "PlaySceneFixture.h"
#include "StrumNote.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"

namespace {

class PlayStateFrameTest : public PlaySceneFixture {
protected:
    // The song running at time ms after this frame (the frame adds 1/60 s).
    void frameAt(double time) {
        state->startingSong = false;
        Conductor::songPosition = time - 1000.0 / 60;
        driver->step();
    }
    Ref<Note> playerNote(double time, int lane) {
        auto note = makeRef<Note>(time, lane);
        note->mustPress = true;
        return note;
    }
};

TEST_F(PlayStateFrameTest, ASecondCountdownOnlyTellsTheScriptsAndAStopHoldsItBack) {
    write("mods/scripts/hold.lua", "");
    bool hold = true;
    state->onHost = [&hold](RecordingHost& host) {
        host.answer = [&hold](RecordingHost&, const std::string& event, const std::vector<Value>&) {
            return Value(event == "onStartCountdown" && hold ? TambleLua::Function_Stop : TambleLua::Function_Continue);
        };
    };
    state->inCutscene = true;
    start();
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_FALSE(state->inCutscene);  // cleared before the scripts were asked
    EXPECT_EQ(state->strumLineNotes->length(), 0);
    driver->step(30);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -5000);  // the clock waits for the countdown

    hold = false;
    state->startCountdown();
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_EQ(state->strumLineNotes->length(), 8);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -5 * Conductor::crochet);
    ASSERT_NE(state->startTimer, nullptr);
    state->startCountdown();
    EXPECT_EQ(state->strumLineNotes->length(), 8);
    EXPECT_EQ(logged("onStartCountdown").size(), 3u);
    EXPECT_EQ(logged("onCountdownStarted").size(), 1u);
    // The receptors' places reach the scripts.
    bool sawStrumX = false;
    for (const auto& [name, value] : state->hosts[0]->globals)
        if (name == "defaultPlayerStrumX0") sawStrumX = value.toFloat() == state->playerStrums->members[0]->x;
    EXPECT_TRUE(sawStrumX);
}

TEST_F(PlayStateFrameTest, AStartTimeSkipsTheCountdownAndTheNotesBeforeIt) {
    Value song = chart("Fixture Song", "");
    ArrayRef rows = ValueArray::make();
    for (double t : {9000.0, 10400.0, 10600.0, 12000.0}) rows->push(ValueArray::make({t, 0, 0}));
    song.get("notes").at(1).asRecord()->set("sectionNotes", rows);
    PlayState::SONG = song;
    PlayState::startOnTime = 10000;
    start();
    EXPECT_TRUE(state->skipArrowStartTween);
    EXPECT_EQ(state->startTimer, nullptr);
    ASSERT_EQ(state->unspawnNotes.size() + static_cast<std::size_t>(state->notes->length()), 2u);
    EXPECT_DOUBLE_EQ(state->strumLineNotes->members[0]->alpha(), 1);  // shown at once
    // The song starts in the first frame and seeks to 500 ms before the start time.
    EXPECT_FALSE(state->startingSong);
    EXPECT_DOUBLE_EQ(PlayState::startOnTime, 0);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 9500);
}

TEST_F(PlayStateFrameTest, NotesSpawnWithinTheirWindowInTimeOrderAtTheFront) {
    start();
    struct Case {
        double speed, window;
    };
    for (const Case& c : {Case{0.5, 6000}, Case{1, 3000}, Case{2, 3000}}) {
        SCOPED_TRACE(c.speed);
        state->notes->clear();
        state->unspawnNotes.clear();
        state->set_songSpeed(c.speed);
        for (double t : {1000.0, 1000.0 + c.window - 20, 1000.0 + c.window - 10, 1000.0 + c.window + 10})
            state->unspawnNotes.push_back(playerNote(t, 0));
        frameAt(1000);
        ASSERT_EQ(state->notes->length(), 3);
        // The latest is drawn first (below the older ones).
        EXPECT_DOUBLE_EQ(state->notes->members[0]->strumTime, 1000 + c.window - 10);
        EXPECT_DOUBLE_EQ(state->notes->members[2]->strumTime, 1000);
        EXPECT_EQ(state->unspawnNotes.size(), 1u);
    }
}

TEST_F(PlayStateFrameTest, NotesFollowTheirReceptorAtTheScrollSpeed) {
    start();
    state->set_songSpeed(1);
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down scroll" : "up scroll");
        auto strum = state->playerStrums->members[1];
        strum->downScroll = down;
        strum->direction = 90;
        auto note = playerNote(2100, 1);
        state->notes->add(note);
        frameAt(2000);  // 100 ms early
        EXPECT_DOUBLE_EQ(note->distance, down ? -45 : 45);
        EXPECT_NEAR(note->y, strum->y + (down ? -45 : 45), 1e-9);
        EXPECT_NEAR(note->x, strum->x, 1e-9);
        EXPECT_DOUBLE_EQ(note->angle, strum->angle);
        state->notes->remove(note, true);
    }
}

TEST_F(PlayStateFrameTest, ScoreTextTimeTextAndTheHealthClamp) {
    start();
    frameAt(1000);
    EXPECT_EQ(state->scoreTxt->text(), "Score: 0 | Misses: 0 | Rating: ?");
    state->songScore = 350;
    state->songMisses = 2;
    state->ratingName = "Good";
    state->ratingPercent = 0.87654;
    state->ratingFC = "SDCB";
    state->health = 2.5;
    state->songLength = 125000;
    frameAt(5000);
    EXPECT_EQ(state->scoreTxt->text(), "Score: 350 | Misses: 2 | Rating: Good (87.65%) - SDCB");
    EXPECT_DOUBLE_EQ(state->health, 2);
    EXPECT_EQ(state->timeTxt->text(), "2:00");  // 120 s left
    EXPECT_NEAR(state->songPercent, 5000 / 125000.0, 1e-9);
    ClientPrefs::timeBarType = "Time Elapsed";
    frameAt(65000);
    EXPECT_EQ(state->timeTxt->text(), "1:05");
    ClientPrefs::timeBarType = "Time Left";
    frameAt(130000);  // past the end: never below 0:00
    EXPECT_EQ(state->timeTxt->text(), "0:00");
    ClientPrefs::timeBarType = "Song Name";
    state->timeTxt->setText("Fixture Song");
    frameAt(6000);
    EXPECT_EQ(state->timeTxt->text(), "Fixture Song");
}

TEST_F(PlayStateFrameTest, WhileZoomingBothCamerasEaseBackToTheirRestingZoom) {
    start();
    state->camZooming = true;
    FlxG::camera->zoom = state->defaultCamZoom + 0.5;
    state->camHUD->zoom = 1.5;
    frameAt(1200);  // between beats: no pulse
    // One frame of 1/60 s keeps 1 - 3.125 / 60 of the distance.
    const double kept = 1 - 3.125 / 60;
    EXPECT_NEAR(FlxG::camera->zoom, state->defaultCamZoom + 0.5 * kept, 1e-9);
    EXPECT_NEAR(state->camHUD->zoom, 1 + 0.5 * kept, 1e-9);
}

}  // namespace
