// The player's keys on a running song: presses judged at once in the key
// handler, the ghost-tapping rules, held hold pieces, the receptors' poses;
// the judgement of a hit with its score and pop-up; the beat and step hooks.
#include <gtest/gtest.h>

#include "Boyfriend.h"
#include "Character.h"
#include "HealthIcon.h"
#include "Note.h"
#include "PlayerSettings.h"
#include "NoteSplash.h"
#include "RunningSongFixture.h"
#include "StrumNote.h"
#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Drives a running song frame by frame and checks what keys, hits, beats and steps do to the
// state. Key tests add their notes, move the song with runAt() so that the notes become hittable,
// and then send key events through the driver; results are read from counted calls, animations and
// the state's fields. The judgement and pop-up tests skip the keys: they set the song position and
// call popUpScore() with a note of their own. The last test sets step and beat by hand and calls
// the hooks directly.
class PlayStateInputTest : public RunningSongFixture {
protected:
    // A press between two frames, released after the next one.
    void press(int lane, bool release = true) {
        driver->keyDown(keyOf(lane));
        driver->step();
        // Without the release the key stays down, so a test can look at the receptor's pose before
        // the key-up changes it.
        if (release) {
            driver->keyUp(keyOf(lane));
            driver->step();
        }
    }
};

TEST_F(PlayStateInputTest, KeysMapToLanesAndRepeatsAreNoPresses) {
    start();
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(state->getKeyFromEvent(keyOf(lane)), lane);
    // -1 stands for no lane, for an invalid code as well as for an unbound key.
    EXPECT_EQ(state->getKeyFromEvent(-1), -1);
    EXPECT_EQ(state->getKeyFromEvent(12345), -1);
    // A key bound to two lanes means the lower one.
    state->keysArray->at(2).asArray()->push(keyOf(1));
    // The key now belongs to lanes 1 and 2, and the lookup answers 1.
    EXPECT_EQ(state->getKeyFromEvent(keyOf(1)), 1);

    runAt(5000);
    driver->keyDown(keyOf(0));
    driver->step();
    driver->keyDown(keyOf(0), true);  // the system repeats the held key
    driver->step();
    EXPECT_EQ(count("onKeyPress"), 1u);
    // No note is near, so the receptor shows "pressed" rather than the "confirm" of a hit.
    EXPECT_EQ(animOf(*state->playerStrums->members[0]), "pressed");
    driver->keyUp(keyOf(0));
    driver->step();
    EXPECT_EQ(count("onKeyRelease"), 1u);
    EXPECT_EQ(animOf(*state->playerStrums->members[0]), "static");
    // The flag is still true after the release: it tells that the lane has been pressed during the
    // song, not that its key is down.
    EXPECT_TRUE(state->keysPressed[0]);
    EXPECT_FALSE(state->keysPressed[1]);
}

TEST_F(PlayStateInputTest, PressTable) {
    // The counts are calls of goodNoteHit and noteMissPress; misses is the state's own counter.
    // They are kept apart because a wrong press can cost health without adding a miss, as the row
    // with a note in another lane shows.
    struct Case {
        const char* name;
        bool ghostTapping;
        std::vector<std::pair<double, int>> notes;  // time, lane
        int pressLane;
        std::size_t hits, missPresses;
        int misses;
        double health;
    };
    const double at = 5000;
    // Health starts at 1: a hit adds 0.023 and a wrong press takes 0.05. Two notes 0.5 ms apart
    // count as one stack and give 1.046 for a single press; at 1 ms apart the later note is left
    // alone and the result is 1.023.
    const std::vector<Case> cases = {
        {"one note", true, {{at, 0}}, 0, 1, 0, 0, 1 + 0.023},
        {"stacked 0.5 ms apart: both", true, {{at, 0}, {at + 0.5, 0}}, 0, 2, 0, 0, 1 + 2 * 0.023},
        {"1 ms apart: the earlier", true, {{at, 0}, {at + 1, 0}}, 0, 1, 0, 0, 1 + 0.023},
        {"ghost tapping, note in another lane", true, {{at, 2}}, 0, 0, 1, 0, 1 - 0.05},
        {"ghost tapping, nothing hittable", true, {}, 0, 0, 0, 0, 1},
        {"no ghost tapping, nothing hittable", false, {}, 0, 0, 1, 1, 1 - 0.05},
        {"a note far ahead is not hittable", false, {{at + 2000, 0}}, 0, 0, 1, 1, 1 - 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPrefs::resetToDefaults();
        ClientPrefs::ghostTapping = c.ghostTapping;
        freshState();
        start();
        // The notes must be in place before runAt(), as its frames mark them hittable.
        for (const auto& [time, lane] : c.notes) playerNote(time, lane);
        runAt(at);  // the notes learn they can be hit
        // Set after runAt(), so the final value shows the effect of the press alone.
        state->health = 1;
        // The press and release take two frames, about 33 ms. That is too short for the note left
        // over in the 1 ms row to become a miss.
        press(c.pressLane);
        EXPECT_EQ(count("goodNoteHit"), c.hits);
        EXPECT_EQ(count("noteMissPress"), c.missPresses);
        EXPECT_EQ(state->songMisses, c.misses);
        EXPECT_NEAR(state->health, c.health, 1e-9);
        // The key event is reported once whatever comes of it, even when ghost tapping ignores the
        // press.
        EXPECT_EQ(count("onKeyPress"), 1u);
    }
}

TEST_F(PlayStateInputTest, BotPlayTakesNoKeysAndAHitKeepsItsConfirm) {
    ClientPrefs::gameplaySettings->set("botplay", true);
    start();
    runAt(5000);
    press(0);
    EXPECT_EQ(count("onKeyPress"), 0u);
    EXPECT_NE(animOf(*state->playerStrums->members[0]), "pressed");

    freshState();
    ClientPrefs::gameplaySettings->set("botplay", false);
    start();
    playerNote(5000, 3);
    runAt(5000);
    // The key stays down here, since a release would put the receptor back to "static".
    press(3, false);
    EXPECT_EQ(count("goodNoteHit"), 1u);
    EXPECT_EQ(animOf(*state->playerStrums->members[3]), "confirm");
    EXPECT_DOUBLE_EQ(state->combo, 1);
    // The frame clock comes back for the next frame.
    EXPECT_NEAR(Conductor::songPosition, 5000 + 1000.0 / 60, 1e-6);
}

TEST_F(PlayStateInputTest, AHeldKeyTakesTheHoldPiecesAsTheyComeAndReleasingLeavesTheRest) {
    PlayerSettings::init();  // the held keys come from the player's controls
    start();
    auto head = playerNote(5000, 1);
    std::vector<Ref<Note>> pieces;
    for (int i = 1; i <= 4; ++i) {
        pieces.push_back(playerNote(5000 + 150.0 * i, 1, true));
        // Each piece is linked to the one before it and the first to the head. The piece is
        // already in the list, so its predecessor stands at size() - 2.
        pieces.back()->prevNote = i == 1 ? head : pieces[pieces.size() - 2];
    }
    runAt(5000);
    driver->keyDown(keyOf(1));
    // The song reaches about 5333 ms, past the pieces at 5150 and 5300. The one at 5450 is then
    // about 117 ms ahead and may already be hittable, hence two or three pieces below.
    for (int frame = 0; frame < 20; ++frame) driver->step();  // about 333 ms held
    driver->keyUp(keyOf(1));
    // Another second brings the song to about 6333 ms, well past the last piece at 5600, so the
    // rest have had time to become misses.
    for (int frame = 0; frame < 60; ++frame) driver->step();
    int held = 0;
    for (const auto& p : pieces) held += p->wasGoodHit ? 1 : 0;
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 3);
    // The head counts as one hit next to the held pieces.
    EXPECT_EQ(count("goodNoteHit"), static_cast<std::size_t>(1 + held));
    EXPECT_EQ(count("noteMiss"), static_cast<std::size_t>(4 - held));
    // Undoes init() for later tests. The checks above are EXPECTs, which do not leave the test, so
    // a failed one still gets here.
    PlayerSettings::reset();
}

TEST_F(PlayStateInputTest, JudgementTable) {
    start();
    struct Case {
        // Song position minus note time in ms: positive is a late hit, negative an early one.
        double error;
        int ratingOffset;
        std::string rating;
        int score;
    };
    // The upper limits belong to the better rating: 45 is still "sick", 45.5 is "good", 135 is
    // still "bad". In the last row the early 40 ms and the offset of 10 add up to 50, so a hit
    // that would be "sick" becomes "good".
    const std::vector<Case> cases = {
        {0, 0, "sick", 350},    {45, 0, "sick", 350},  {-45, 0, "sick", 350}, {45.5, 0, "good", 200},
        {90, 0, "good", 200},   {135, 0, "bad", 100},  {136, 0, "shit", 50},  {-40, 10, "good", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ClientPrefs::ratingOffset = c.ratingOffset;
        // The score is cleared for each row, but the rating counters are not: they are summed up
        // after the loop.
        state->songScore = 0;
        state->combo = 3;
        auto note = makeRef<Note>(1000, 0);
        note->mustPress = true;
        Conductor::songPosition = 1000 + c.error;
        state->popUpScore(note);
        EXPECT_EQ(note->rating, c.rating);
        EXPECT_EQ(state->songScore, c.score);
        EXPECT_EQ(state->combo, 3);  // even a "shit" keeps the combo
    }
    EXPECT_EQ(state->sicks, 3);
    EXPECT_EQ(state->goods, 3);
    EXPECT_EQ(state->bads, 1);
    EXPECT_EQ(state->shits, 1);
    EXPECT_EQ(state->songHits, 8);
    EXPECT_EQ(state->totalPlayed, 8);
    // A "sick" weighs 1, a "good" 0.75, a "bad" 0.5 and a "shit" nothing: 3 + 2.25 + 0.5 = 5.75
    // out of 8 played.
    EXPECT_DOUBLE_EQ(state->totalNotesHit, 3 + 3 * 0.75 + 0.5);

    // Bot play and practice: the counters grow, score, hits and the denominator do not.
    for (const char* mode : {"bot play", "practice"}) {
        SCOPED_TRACE(mode);
        state->cpuControlled = std::string(mode) == "bot play";
        // Exactly one of the two modes is on in each pass, so each is tested by itself.
        state->practiceMode = !state->cpuControlled;
        const int score = state->songScore, hits = state->songHits, played = state->totalPlayed, sicks = state->sicks;
        auto note = makeRef<Note>(1000, 0);
        // The offset of 10 ms from the last row is still set. An error of 10 is well within 45, so
        // the hit is a "sick" and that counter grows.
        Conductor::songPosition = 1000;
        state->popUpScore(note);
        EXPECT_EQ(state->songScore, score);
        EXPECT_EQ(state->songHits, hits);
        EXPECT_EQ(state->totalPlayed, played);
        EXPECT_EQ(state->sicks, sicks + 1);
    }
}

TEST_F(PlayStateInputTest, PopUpDigitsAndTheirPlaces) {
    start();
    state->startTimer->cancel();  // no countdown pictures come and go meanwhile
    runAt(1000);
    // Taken before the first pop-up, to show at the end that the pop-ups remove themselves.
    const std::size_t baseline = state->members.size();
    struct Case {
        int combo;
        std::vector<std::string> digits;
    };
    // Combos are padded to three digits, and a fourth appears from 1000 on. The ten-thousands
    // digit is not shown, so 10000 comes out as four zeros.
    for (const Case& c : {Case{1, {"0", "0", "1"}}, Case{7, {"0", "0", "7"}}, Case{1234, {"1", "2", "3", "4"}},
                          Case{10000, {"0", "0", "0", "0"}}}) {
        SCOPED_TRACE(c.combo);
        state->combo = c.combo;
        // Must be read before popUpScore(): each sprite inserted there moves the receptors up by
        // one. For combo 7 that is the rating and three digits, so they end at at + 4.
        const int at = state->indexOf(state->strumLineNotes);
        auto note = makeRef<Note>(1000, 0);
        Conductor::songPosition = 1000;
        state->popUpScore(note);
        // The rating picture and the digits go just below the receptors.
        const std::size_t added = 1 + c.digits.size();
        ASSERT_EQ(state->indexOf(state->strumLineNotes), at + static_cast<int>(added));
        for (std::size_t i = 0; i < c.digits.size(); ++i) {
            // Each went in at the receptors' index: the rating, then the digits from the left.
            auto digit = state->members[static_cast<std::size_t>(at) + 1 + i];
            // The members are held as FlxBasic; the cast gives null if something other than a
            // sprite stands there.
            auto sprite = std::dynamic_pointer_cast<FlxSprite>(digit);
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(sprite->graphic, nullptr);
            EXPECT_TRUE(sprite->graphic->key.ends_with("num" + c.digits[i] + ".png")) << sprite->graphic->key;
            EXPECT_EQ(sprite->getCameras(), std::vector<Ref<FlxCamera>>{state->camHUD});
        }
    }
    // Two beats and the fade later every pop-up sprite has left the members.
    driver->step(static_cast<int>((Conductor::crochet * 0.002 + 0.2) * 60) + 10);
    EXPECT_EQ(state->members.size(), baseline);
}

TEST_F(PlayStateInputTest, PopUpPicturesOfPixelStagesAndUnderAHiddenHud) {
    start();
    state->startTimer->cancel();
    runAt(1000);
    struct Case {
        bool pixel, hideHud;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.pixel ? "pixel stage" : "normal stage") + (c.hideHud ? ", HUD hidden" : ""));
        // Both values are changed on the running state; popUpScore() must read them at each call
        // for the rows to differ.
        PlayState::isPixelStage = c.pixel;
        ClientPrefs::hideHud = c.hideHud;
        state->combo = 5;
        const int at = state->indexOf(state->strumLineNotes);
        auto note = makeRef<Note>(1000, 0);
        note->mustPress = true;
        Conductor::songPosition = 1000;
        state->popUpScore(note);
        // The rating, then the three digits, just below the receptors.
        for (std::size_t i = 0; i < 4; ++i) {
            auto sprite = std::dynamic_pointer_cast<FlxSprite>(state->members.at(static_cast<std::size_t>(at) + i));
            ASSERT_TRUE(sprite && sprite->graphic) << i;
            // A hit without error is "sick", and combo 5 is drawn as 0, 0, 5, so just the last
            // sprite is "num5".
            const std::string name = i == 0 ? "sick" : (i == 3 ? "num5" : "num0");
            const std::string key = sprite->graphic->key;
            EXPECT_TRUE(key.ends_with(c.pixel ? "pixelUI/" + name + "-pixel.png" : "images/" + name + ".png")) << key;
            const double zoom = c.pixel ? (i == 0 ? PlayState::daPixelZoom * 0.85 : PlayState::daPixelZoom)
                                        : (i == 0 ? 0.7 : 0.5);
            // One pixel of tolerance leaves room for a size cut to whole pixels: 403 * 0.7 = 282.1
            // may become 282.
            EXPECT_NEAR(sprite->scale->x * sprite->frameWidth, sprite->frameWidth * zoom, 1) << key;
            EXPECT_EQ(sprite->antialiasing, !c.pixel && ClientPrefs::globalAntialiasing) << key;
            // Under a hidden HUD the sprites are still created and inserted, but invisible.
            EXPECT_EQ(sprite->visible, !c.hideHud) << key;
        }
    }
    // The flag is static and would outlive this test's state.
    PlayState::isPixelStage = false;
    ClientPrefs::hideHud = false;
}

TEST_F(PlayStateInputTest, BeatsDanceAimTheCameraAndPulse) {
    Value song = chart("Fixture Song", "");
    PlayState::SONG = song;
    start();
    runAt(100);
    ClientPrefs::camZooms = true;
    state->camZooming = true;
    // Both zooms start at exactly 1, so the pulse of one beat can be read off: 0.015 for the game,
    // 0.03 for the HUD.
    FlxG::camera->zoom = 1;
    state->camHUD->zoom = 1;
    // Beat 4 of the second section (steps 16..): the player's section.
    state->curStep = 16;
    // The hook is called directly, so step and beat are set by hand and have to agree: 16 steps at
    // four a beat is beat 4.
    state->curBeat = 4;
    state->beatHit();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.015);
    EXPECT_DOUBLE_EQ(state->camHUD->zoom, 1.03);
    EXPECT_DOUBLE_EQ(state->iconP1->scale->x, 1.2);
    Ref<FlxPoint> mid = state->boyfriend->getMidpoint();
    // With a midpoint of 900, a camera position of 20 and an offset of 5 the target is 900 - 100 -
    // (20 - 5) = 785.
    EXPECT_DOUBLE_EQ(state->camFollow->x, mid->x - 100 - (state->boyfriend->cameraPosition[0] -
                                                          state->boyfriendCameraOffset->at(0).toFloat()));
    // Beats may already have been reported while the song ran up to here, so later checks compare
    // with this count instead of a fixed number.
    const std::size_t beats = count("onBeatHit");
    EXPECT_GE(beats, 1u);
    // The same beat again changes nothing.
    state->beatHit();
    // A second pulse would have brought the zoom to 1.03.
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.015);
    EXPECT_EQ(count("onBeatHit"), beats);
    // Past the last section: the camera stays where it is.
    state->curStep = 64;
    state->curBeat = 16;
    // A place no section would be expected to aim at, so any move of the camera target shows.
    state->camFollow->set(-7, -7);
    state->beatHit();
    EXPECT_DOUBLE_EQ(state->camFollow->x, -7);
    // The beat is still reported to the scripts although there is no section left.
    EXPECT_EQ(count("onBeatHit"), beats + 1);

    // Steps report once each.
    const std::size_t steps = count("onStepHit");
    state->curStep = 65;
    // The second call comes with the same step and must not be reported again.
    state->stepHit();
    state->stepHit();
    EXPECT_EQ(count("onStepHit"), steps + 1);
}

}  // namespace
