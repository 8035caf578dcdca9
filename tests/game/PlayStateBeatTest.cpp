// The beat and step hooks on a running song: one table of beats (pulses and
// their cap, the dances with their periods, beats reported twice or after a
// skip backwards, the section's tempo and flags), the notes' drawing order
// per scroll direction, and the resync of drifting tracks at a step.
#include <gtest/gtest.h>

#include <functional>

#include "Boyfriend.h"
#include "Character.h"
#include "HealthIcon.h"
#include "Note.h"
#include "OggWriter.h"
#include "RunningSongFixture.h"
#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Puts a running song at a chosen beat or step by writing the state's counters and clock directly,
// then calls beatHit(), stepHit() or resyncVocals() itself instead of waiting for playback to get
// there. The outcome is read from the state, the camera, the conductor and the log of what the
// scripts were sent. The log is therefore cleared just before a call whose events are counted.
// Because the stage name, tempo and preferences are static, the beat table puts its baseline back
// before each row.
class PlayStateBeatTest : public RunningSongFixture {
protected:
    // The globals of the beat hook the scripts were given since the log was
    // cleared, in order.
    std::string beatGlobals() const {
        // The names come out in the order of the log, not of the list below, and one that was set
        // twice appears twice. The leading "=" demands the whole name, so a longer name with the
        // same ending does not match.
        std::string out;
        for (const auto& line : log)
            for (const char* name : {"curBpm", "crochet", "stepCrochet", "mustHitSection", "altAnim", "gfSection"})
                if (line.ends_with(std::string("=") + name)) out += (out.empty() ? "" : " ") + std::string(name);
        return out;
    }
};

// The defaults describe a quiet beat within the chart: handled, no pulse, nobody dancing, and the
// three section flags sent. A row states just its differences, and its designated initializers
// must keep the order of these members.
struct BeatCase {
    const char* what;
    int beat;
    std::function<void(PlayState&)> arrange = nullptr;
    bool handled = true;  // "onBeatHit" sent, icons bumped
    // The zooms expected after the beat, as absolute values; both cameras start a row at 1.
    double zoom = 1, hudZoom = 1;
    bool gfDances = false, bfDances = false, dadDances = false;
    std::string globals = "mustHitSection altAnim gfSection";
};

TEST_F(PlayStateBeatTest, BeatTable) {
    // Section 1 (beats 4 to 7) changes the tempo to 150; the chart has two.
    PlayState::SONG.get("notes").at(1).asRecord()->set("changeBPM", true);
    // Changed before start(), so the state is created with the altered chart.
    PlayState::SONG.get("notes").at(1).asRecord()->set("bpm", 150);
    start();
    state->startTimer->cancel();  // no countdown tick makes anyone dance
    runAt(100);
    // The inner lambda copies the zoom, because the parameter is gone by the time the row runs.
    const auto zoomAt = [](double zoom) { return [zoom](PlayState&) { FlxG::camera->zoom = zoom; }; };
    // What a beat sends in a section that changes the tempo: the three tempo values, then the
    // section flags. The string also marks the rows that must end at 150 bpm.
    const std::string tempo = "curBpm crochet stepCrochet mustHitSection altAnim gfSection";

    // The usual pulse comes on multiples of 4 and adds 0.015 to the game camera and 0.03 to the
    // HUD, so beat 4 gives 1.015 and 1.03. Beats 0 to 3 lie in section 0 and keep 120 bpm.
    const std::vector<BeatCase> cases = {
        {.what = "beat 4: pulse, everyone dances, the new tempo", .beat = 4, .zoom = 1.015, .hudZoom = 1.03,
         .gfDances = true, .bfDances = true, .dadDances = true, .globals = tempo},
        {.what = "beat 2: a period of 2 dances, no pulse", .beat = 2, .gfDances = true, .bfDances = true,
         .dadDances = true},
        {.what = "beat 3: only the girlfriend's period of 1", .beat = 3, .gfDances = true},
        {.what = "the same beat again changes nothing", .beat = 4,
         .arrange = [](PlayState& s) { s.lastBeatHit = 4; }, .handled = false, .globals = ""},
        {.what = "after a skip backwards, nothing until the beat passes", .beat = 4,
         .arrange = [](PlayState& s) { s.lastBeatHit = 7; }, .handled = false, .globals = ""},
        {.what = "no pulse at the cap of 1.35", .beat = 4, .arrange = zoomAt(1.35), .zoom = 1.35, .gfDances = true,
         .bfDances = true, .dadDances = true, .globals = tempo},
        {.what = "no pulse with camera zooms off", .beat = 4,
         .arrange = [](PlayState&) { ClientPrefs::camZooms = false; }, .gfDances = true, .bfDances = true,
         .dadDances = true, .globals = tempo},
        {.what = "no pulse before the zooming starts", .beat = 4,
         .arrange = [](PlayState& s) { s.camZooming = false; }, .gfDances = true, .bfDances = true,
         .dadDances = true, .globals = tempo},
        {.what = "gfSpeed 2: she rests on an odd beat", .beat = 3, .arrange = [](PlayState& s) { s.gfSpeed = 2; }},
        {.what = "gfSpeed 2: she dances on an even one", .beat = 2, .arrange = [](PlayState& s) { s.gfSpeed = 2; },
         .gfDances = true, .bfDances = true, .dadDances = true},
        {.what = "a singing player does not dance", .beat = 2,
         .arrange = [](PlayState& s) { s.boyfriend->playAnim("singLEFT", true); }, .gfDances = true,
         .dadDances = true},
        {.what = "a stunned player does not dance", .beat = 2,
         .arrange = [](PlayState& s) { s.boyfriend->stunned = true; }, .gfDances = true, .dadDances = true},
        {.what = "a dance period of 0 means no dance", .beat = 2,
         .arrange = [](PlayState& s) { s.dad->danceEveryNumBeats = 0; }, .gfDances = true, .bfDances = true},
        {.what = "heartbass: every beat from 9 pulses, past the cap", .beat = 13,
         .arrange = [](PlayState&) {
             // Beat 13 is no multiple of 4 and 1.4 is above the cap, so just the stage's own pulse
             // applies: 1.4 + 0.03 = 1.43, and 1 + 0.05 on the HUD. On beat 12 in the next row
             // both pulses add up: 1 + 0.015 + 0.03 = 1.045, and 1 + 0.03 + 0.05 = 1.08 on the
             // HUD.
             PlayState::curStage = "heartbass";
             FlxG::camera->zoom = 1.4;
         },
         .zoom = 1.43, .hudZoom = 1.05, .gfDances = true, .globals = ""},
        {.what = "heartbass: and on beat 12 with the usual pulse under the cap", .beat = 12,
         .arrange = [](PlayState&) { PlayState::curStage = "heartbass"; }, .zoom = 1.045, .hudZoom = 1.08,
         .gfDances = true, .bfDances = true, .dadDances = true, .globals = ""},
        {.what = "heartbass: not from beat 437", .beat = 437,
         .arrange = [](PlayState&) { PlayState::curStage = "heartbass"; }, .gfDances = true, .globals = ""},
        {.what = "past the last section: no section globals", .beat = 9, .gfDances = true, .globals = ""},
    };

    for (const BeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClientPrefs::camZooms = true;
        PlayState::curStage = "";
        // A row on beat 4 leaves the tempo at 150, which would fail the 120 check of a later row.
        Conductor::changeBPM(120);
        state->camZooming = true;
        state->gfSpeed = 1;
        FlxG::camera->zoom = 1;
        state->camHUD->zoom = 1;
        // Makes the row's beat the next new one. A beat not above lastBeatHit is ignored, which
        // the two unhandled rows bring about by setting 4 and 7 for beat 4.
        state->lastBeatHit = c.beat - 1;
        state->curBeat = c.beat;
        // Four steps make a beat, so beat 4 is step 16; the counters have to agree with each
        // other.
        state->curStep = c.beat * 4;
        state->gf->danceEveryNumBeats = 1;
        // With periods of 1 and 2, an odd beat moves the girlfriend alone. This also restores the
        // period that one row sets to 0.
        state->boyfriend->danceEveryNumBeats = state->dad->danceEveryNumBeats = 2;
        state->boyfriend->stunned = false;
        // Poses that no dance plays.
        state->gf->playAnim("scared", true);
        state->boyfriend->playAnim("scared", true);
        state->dad->playAnim("hey", true);
        state->iconP1->scale->set(1, 1);
        // Runs after the baseline so that it can override any of it.
        if (c.arrange) c.arrange(*state);
        // Taken after arrange, since a row may change a pose itself: the singing player must still
        // be in "singLEFT" after the beat.
        const std::string gfBefore = animOf(*state->gf), bfBefore = animOf(*state->boyfriend),
                          dadBefore = animOf(*state->dad);
        log.clear();

        state->beatHit();

        EXPECT_EQ(count("onBeatHit"), c.handled ? 1u : 0u);
        EXPECT_DOUBLE_EQ(state->iconP1->scale->x, c.handled ? 1.2 : 1);
        // Compared with a tolerance, as sums such as 1 + 0.015 + 0.03 are not exact in binary
        // floating point.
        EXPECT_NEAR(FlxG::camera->zoom, c.zoom, 1e-9);
        EXPECT_NEAR(state->camHUD->zoom, c.hudZoom, 1e-9);
        // A dance is recognised by the change of animation, which works because the starting poses
        // are not dance poses.
        EXPECT_EQ(animOf(*state->gf) != gfBefore, c.gfDances) << animOf(*state->gf);
        EXPECT_EQ(animOf(*state->boyfriend) != bfBefore, c.bfDances) << animOf(*state->boyfriend);
        EXPECT_EQ(animOf(*state->dad) != dadBefore, c.dadDances) << animOf(*state->dad);
        EXPECT_EQ(beatGlobals(), c.globals);
        if (c.globals == tempo) EXPECT_DOUBLE_EQ(Conductor::bpm, 150);
        // A beat in the section without a tempo change must leave the tempo alone. Rows that
        // expect no globals make no claim about it.
        if (c.globals == "mustHitSection altAnim gfSection") EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
    }
    // The stage name is static and would otherwise reach the tests that follow.
    PlayState::curStage = "";
}

TEST_F(PlayStateBeatTest, NotesAreDrawnInOrderOfTheirHeightPerScrollDirection) {
    start();
    runAt(100);
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down scroll" : "up scroll");
        ClientPrefs::downScroll = down;
        state->notes->clear();
        for (double y : {300.0, 100.0, 500.0, 200.0}) {
            // The notes share one strum time, so their height is the one thing that can order
            // them. No frame runs before beatHit(), so the heights stay as given.
            auto note = makeRef<Note>(90000, 0);
            note->y = y;
            state->notes->add(note);
        }
        // Set in both passes, because beat 1 would count as already handled the second time.
        state->lastBeatHit = 0;
        state->curBeat = 1;
        state->beatHit();
        std::vector<double> ys;
        for (const auto& note : state->notes->members) ys.push_back(note->y);
        // Down scroll: the highest note first; up scroll: the lowest first,
        // so the notes nearest their receptors are drawn on top.
        EXPECT_EQ(ys, down ? (std::vector<double>{100, 200, 300, 500}) : (std::vector<double>{500, 300, 200, 100}));
    }
}

TEST_F(PlayStateBeatTest, AStepResyncsATrackThatDriftedMoreThan20Ms) {
    std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
    // Six seconds of tone (6 * 22050 samples at 22050 a second), so the tracks are still running
    // at the times tested.
    ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Inst.ogg").string(), 1, 22050, 6 * 22050));
    ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Voices.ogg").string(), 1, 22050, 6 * 22050));
    struct Case {
        const char* what;
        bool needsVoices;
        // Both in milliseconds: how far the clock is put ahead of the music, and how far the
        // vocals are put ahead of the clock. Negative means behind.
        double musicDrift, vocalsDrift;
        bool resynced;
    };
    // The drifts lie on either side of the 20 ms limit, in both directions for the clock. The last
    // two rows differ just in needsVoices, which decides whether the vocals' drift matters.
    const std::vector<Case> cases = {
        {"the clock 30 ms ahead of the music", false, 30, 0, true},
        {"the clock 30 ms behind it", false, -30, 0, true},
        {"10 ms is left alone", false, 10, 0, false},
        {"the vocals 30 ms off, needed", true, 0, 30, true},
        {"the vocals 30 ms off, not needed", false, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshState();
        PlayState::SONG = chart("Fixture Song", "");
        PlayState::SONG.asRecord()->set("needsVoices", c.needsVoices);
        start();
        // Runs until the song has started and passed one second, for at most 300 frames, so a song
        // that never starts fails the assertion below instead of hanging the test.
        for (int frame = 0; frame < 60 * 5 && (state->startingSong || Conductor::songPosition < 1000); ++frame)
            driver->step();
        ASSERT_FALSE(state->startingSong);
        ASSERT_NE(FlxG::sound->music, nullptr);
        const double music = FlxG::sound->music->time();
        // Clock and vocals are first lined up with one reading of the music, so the drift added
        // next is the only difference.
        Conductor::songPosition = music;
        state->vocals->setTime(music);
        // The clock moves off the music by musicDrift, the vocals off the clock by vocalsDrift.
        Conductor::songPosition = music + c.musicDrift;
        // The clock stays on the music and just the vocals move: with the music at 1000 ms they go
        // to 1030.
        if (c.vocalsDrift != 0) {
            Conductor::songPosition = music;
            state->vocals->setTime(music + c.vocalsDrift);
        }
        // Kept to show that a step without a resync leaves the clock exactly where it was.
        const double clock = Conductor::songPosition;
        log.clear();
        state->curStep += 1;
        // Called directly, with no frame in between that could move the clock or the tracks on.
        state->stepHit();
        if (c.resynced) {
            // After a resync the clock follows the music, not the other way round. The music's
            // time is read anew rather than taken from the earlier reading.
            EXPECT_DOUBLE_EQ(Conductor::songPosition, FlxG::sound->music->time());
            if (c.needsVoices) EXPECT_NEAR(state->vocals->time(), FlxG::sound->music->time(), 1);
        } else {
            EXPECT_DOUBLE_EQ(Conductor::songPosition, clock);
        }
        // The scripts hear of the step once, with or without a resync.
        EXPECT_EQ(count("onStepHit"), 1u);
    }
}

TEST_F(PlayStateBeatTest, WithoutEngineMusicAResyncKeepsTheVocalsGoingWithTheClock) {
    std::filesystem::create_directories(folder() / "mods/songs/fixture-song");
    ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Inst.ogg").string(), 1, 22050, 6 * 22050));
    ASSERT_TRUE(writeOggTone((folder() / "mods/songs/fixture-song/Voices.ogg").string(), 1, 22050, 6 * 22050));
    freshState();
    PlayState::SONG = chart("Fixture Song", "");
    PlayState::SONG.asRecord()->set("needsVoices", true);
    start();
    // Waits for the start alone; the clock is set by hand further down.
    for (int frame = 0; frame < 60 * 5 && state->startingSong; ++frame) driver->step();
    ASSERT_FALSE(state->startingSong);
    ASSERT_TRUE(state->vocals);
    // Leaves the resync no music to read a time from, so the clock has to lead.
    FlxG::sound->music = nullptr;
    // Well inside the six seconds of the vocals, so there is still sound to play from there.
    Conductor::songPosition = 1500;
    state->resyncVocals();
    EXPECT_TRUE(state->vocals->playing());
    // The vocals move to the clock, and the clock itself stays at 1500: the reverse of a resync
    // with music, where the clock is what gets corrected.
    EXPECT_NEAR(state->vocals->time(), 1500, 1);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 1500);
}

}  // namespace
