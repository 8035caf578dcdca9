// The chart editor's test play while it runs: the note keys and what a press
// hits, held hold pieces, hurt notes and the combo; the rating pictures and
// combo digits of a hit and the HUD texts; notes that pass unhit, the
// opponent's receptor flashes, the clock against the instrumental, and the
// ways back to the chart editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "EditorPlayFixture.h"
#include "Note.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "editors/ChartingState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

namespace {

using namespace editor_play;

class EditorPlayRunTest : public EditorPlayFixture {
protected:
    // Miss sounds started so far.
    static int missSounds() {
        int count = 0;
        const Ref<Sound> misses[] = {Paths::sound("missnote1"), Paths::sound("missnote2"), Paths::sound("missnote3")};
        for (const Ref<FlxSound>& sound : FlxG::sound->list->members)
            for (const Ref<Sound>& miss : misses)
                if (sound && miss && sound->sound() == miss) ++count;
        return count;
    }

    // The combo digits on screen, left to right, as text ("010").
    std::string digitsShown() const {
        std::string digits;
        for (const auto& member : play->members.snapshot()) {
            auto sprite = std::dynamic_pointer_cast<FlxSprite>(member);
            if (!sprite || sprite->destroyed()) continue;
            const std::string key = imageOf(*sprite);
            if (key.find("num") != std::string::npos) digits += key[key.find("num") + 3];
        }
        return digits;
    }
    // The newest rating picture's image key, without its folder and extension.
    std::string lastRating() const {
        if (play->comboGroup->members.empty()) return "";
        const std::string key = imageOf(*play->comboGroup->members.back());
        const std::size_t slash = key.find_last_of('/');
        const std::size_t dot = key.find_last_of('.');
        return key.substr(slash + 1, dot - slash - 1);
    }
    // Removes the pop-ups of earlier hits, so the next one is seen alone.
    void clearPopUps() {
        for (const auto& member : play->members.snapshot()) {
            auto sprite = std::dynamic_pointer_cast<FlxSprite>(member);
            if (sprite && imageOf(*sprite).find("num") != std::string::npos) play->remove(sprite, true);
        }
        play->comboGroup->clear();
    }
    Ref<StrumNote> receptor(int lane) const { return play->playerStrums->members[static_cast<std::size_t>(lane)]; }
};

TEST_F(EditorPlayRunTest, KeysOfTheFourLanesAndKeysOfNone) {
    start(chart({}));
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(play->getKeyFromEvent(keyOf(lane)), lane);
        // Every key bound to a lane counts, not only the first.
        const Value& bound = play->keysArray->at(static_cast<std::size_t>(lane));
        EXPECT_EQ(play->getKeyFromEvent(bound.at(bound.size() - 1).toInt()), lane);
    }
    EXPECT_EQ(play->getKeyFromEvent(-1), -1);

    // A key of no lane does nothing, not even to a receptor, and is no miss.
    ClientPrefs::ghostTapping = false;
    runAt(2000);
    driver->keyDown(FlxKey::Q);
    driver->step();
    EXPECT_EQ(play->songMisses, 0);
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(animOf(*receptor(lane)), "static") << lane;
}

// What one press of lane 0 at 2000 ms does, by the notes around it.
TEST_F(EditorPlayRunTest, PressTable) {
    struct Case {
        const char* name;
        bool ghostTapping;
        std::vector<std::pair<double, int>> notes;  // time, lane of player notes
        int hits, misses, missSounds;
    };
    const std::vector<Case> cases = {
        {"one note", false, {{2000, 0}}, 1, 0, 0},
        {"stacked under 1 ms: one press takes both", false, {{2000, 0}, {2000.9, 0}}, 2, 0, 0},
        {"1 ms apart: only the earlier", false, {{2000, 0}, {2001, 0}}, 1, 0, 0},
        {"the earliest of three hittable", false, {{2060, 0}, {2000, 0}, {1960, 0}}, 1, 0, 0},
        {"no ghost tapping, only another lane hittable", false, {{2000, 1}}, 0, 1, 1},
        {"no ghost tapping, nothing at all", false, {}, 0, 1, 1},
        {"no ghost tapping, the note far ahead", false, {{2400, 0}}, 0, 1, 1},
        {"ghost tapping, only another lane hittable", true, {{2000, 1}}, 0, 0, 0},
        {"ghost tapping, nothing at all", true, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPrefs::ghostTapping = c.ghostTapping;
        std::vector<Value> rows;
        for (const auto& [time, lane] : c.notes) rows.push_back(row(time, lane));
        start(chart({section(true, rows)}), 1500);
        runAt(2000);
        play->combo = 3;
        play->vocals->setVolume(1);
        press(0);
        EXPECT_EQ(play->songHits, c.hits);
        EXPECT_EQ(play->songMisses, c.misses);
        EXPECT_EQ(missSounds(), c.missSounds);
        EXPECT_EQ(play->combo, c.misses ? 0 : 3 + c.hits);
        EXPECT_EQ(play->vocals->volume(), c.misses ? 0 : 1);
        // The first hittable note of the lane is gone, the one 1 ms later stays.
        if (c.hits == 1 && c.notes.size() == 2) {
            ASSERT_EQ(play->notes->members.size(), 1u);
            EXPECT_EQ(play->notes->members[0]->strumTime, 2001);
        }
    }
}

// A press in the lead-in is judged at the silent instrumental's own time,
// which stands where playing it left it, not at the lead-in clock.
TEST_F(EditorPlayRunTest, APressInTheLeadInIsRatedAgainstTheInstrumental) {
    writeInstrumental(2);
    start(chart({section(true, {row(0, 2)})}), 0);
    ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->length() > 0);
    driver->step(26);  // the lead-in clock stands 50 ms before 0
    ASSERT_TRUE(play->startingSong);
    ASSERT_NEAR(Conductor::songPosition, -50, 1);
    const double clock = Conductor::songPosition;
    press(2);
    EXPECT_EQ(play->songHits, 1);
    // 50 ms off the clock would be "good"; at the music's 0 it is exact.
    EXPECT_EQ(lastRating(), "sick");
    // The clock itself is the lead-in's again.
    EXPECT_NEAR(Conductor::songPosition, clock + 2 * 1000.0 / 60, 1e-6);
}

// A held key takes the hold pieces as each becomes hittable; they count
// neither as hits nor in the combo. The receptor stays lit until release.
TEST_F(EditorPlayRunTest, AHeldKeyTakesTheHoldPiecesOneByOne) {
    start(chart({section(true, {row(2000, 1, 250)})}), 1500);  // a head and three pieces
    const std::vector<Ref<Note>> all = allNotes();
    ASSERT_EQ(all.size(), 4u);
    runAt(2000);
    press(1, true);
    EXPECT_EQ(play->songHits, 1);
    EXPECT_EQ(play->combo, 1);
    EXPECT_EQ(animOf(*receptor(1)), "confirm");

    std::vector<double> pieceHitAt(4, -1);
    for (int frame = 0; frame < 40; ++frame) {
        play->vocals->setVolume(0.5);
        driver->step();
        for (std::size_t i = 1; i < all.size(); ++i) {
            if (all[i]->wasGoodHit && pieceHitAt[i] < 0) {
                pieceHitAt[i] = Conductor::songPosition;
                EXPECT_EQ(play->vocals->volume(), 1) << i;
            }
        }
    }
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_GT(pieceHitAt[i], 0) << i;
    EXPECT_LT(pieceHitAt[1], pieceHitAt[2]);
    EXPECT_LT(pieceHitAt[2], pieceHitAt[3]);
    EXPECT_EQ(play->songHits, 1);
    EXPECT_EQ(play->combo, 1);
    EXPECT_EQ(animOf(*receptor(1)), "confirm");

    // A press of the lane's other key does not turn "confirm" into
    // "pressed"; a release always gives "static".
    const Value& keys = play->keysArray->at(1);
    ASSERT_GE(keys.size(), 2u);
    driver->keyDown(keys.at(1).toInt());
    driver->step();
    EXPECT_EQ(animOf(*receptor(1)), "confirm");
    driver->keyUp(keyOf(1));
    driver->step();
    EXPECT_EQ(animOf(*receptor(1)), "static");
}

TEST_F(EditorPlayRunTest, HurtNotesAndTheComboCap) {
    start(chart({section(true, {row(1800, 0), row(2000, 0), row(2200, 3, 0, Value("Hurt Note"))})}), 1500);
    runAt(1800);
    play->combo = EditorPlayState::MAX_COMBO;
    press(0);
    EXPECT_EQ(play->combo, 9999);
    EXPECT_EQ(play->songHits, 1);
    // Counters a script set to the end of the range stay there.
    runAt(2000);
    play->combo = INT32_MAX;
    play->songHits = INT32_MAX;
    press(0);
    EXPECT_EQ(play->combo, 9999);
    EXPECT_EQ(play->songHits, INT32_MAX);
    play->songHits = 1;

    runAt(2200);
    play->vocals->setVolume(1);
    press(3);
    EXPECT_EQ(play->songHits, 1);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->combo, 0);
    EXPECT_EQ(missSounds(), 1);
    EXPECT_EQ(play->vocals->volume(), 0);
    EXPECT_TRUE(play->notes->members.empty());
}

// In controller mode no key listener is registered: the note actions, which
// answer to the keys as well, make the press, once.
TEST_F(EditorPlayRunTest, ControllerModeMakesOnePressFromTheActions) {
    ClientPrefs::controllerMode = true;
    ClientPrefs::ghostTapping = false;  // a second press would be a miss
    start(chart({section(true, {row(2000, 2), row(2000.5, 2)})}), 1500);
    runAt(2000 - 1000.0 / 60);
    press(2);
    EXPECT_EQ(play->songHits, 2);
    EXPECT_EQ(play->songMisses, 0);
}

// The combo digits through a run of hits: "000" for the first, none for the
// second to the tenth, "010" for the eleventh; after a missed press "000"
// again; four digits from 1000 on. The HUD counts along.
TEST_F(EditorPlayRunTest, ComboDigitsThroughARunOfHits) {
    ClientPrefs::ghostTapping = false;
    std::vector<Value> rows;
    for (int i = 0; i < 14; ++i) rows.push_back(row(2000 + 200.0 * i, 0));
    start(chart({section(true, rows)}), 1500);
    std::vector<std::string> shown;
    for (int i = 0; i < 11; ++i) {
        runAt(2000 + 200.0 * i);
        clearPopUps();
        press(0);
        shown.push_back(digitsShown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"000", "", "", "", "", "", "", "", "", "", "010"}));
    EXPECT_EQ(play->scoreTxt->text(), "Hits: 11 | Misses: 0");

    runAt(4100);  // nothing hittable in lane 1: a miss
    press(1);
    EXPECT_EQ(play->combo, 0);
    runAt(4200);
    clearPopUps();
    press(0);
    EXPECT_EQ(digitsShown(), "000");
    EXPECT_EQ(play->scoreTxt->text(), "Hits: 12 | Misses: 1");

    play->combo = 1234;
    runAt(4400);
    clearPopUps();
    press(0);
    EXPECT_EQ(digitsShown(), "1234");
    EXPECT_EQ(play->combo, 1235);
}

// The rating of a hit by its distance from the note's time, the rating
// offset counted in: each bound belongs to the better rating.
TEST_F(EditorPlayRunTest, RatingsByQuartersOfTheHitWindow) {
    struct Case {
        double late;  // ms after the note's time
        int ratingOffset;
        const char* rating;
    };
    const Case cases[] = {
        {0, 0, "sick"},   {40, 0, "sick"},      {40.5, 0, "good"}, {-80, 0, "good"},   {80.5, 0, "bad"},
        {120, 0, "bad"},  {-120.5, 0, "shit"},  {20, 20, "sick"},  {60, 20, "sick"},   {-30, 20, "good"},
    };
    start(chart({}));
    Conductor::safeZoneOffset = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.late) + " offset " + std::to_string(c.ratingOffset));
        ClientPrefs::ratingOffset = c.ratingOffset;
        auto note = makeRef<Note>(3000, 0);
        Conductor::songPosition = 3000 + c.late;
        const std::size_t splashes = play->grpNoteSplashes->members.size();
        play->popUpScore(note);
        EXPECT_EQ(lastRating(), c.rating);
        // Only the best rating splashes.
        EXPECT_EQ(play->grpNoteSplashes->members.size() > splashes, std::string(c.rating) == "sick");
    }
}

// The pop-up of a hit: where the picture and the digits start and how they
// fall, fade and go; with the HUD hidden they and the hit count are not shown.
TEST_F(EditorPlayRunTest, PopUpsPlaceFadeAndHideWithTheHud) {
    for (bool hideHud : {false, true}) {
        SCOPED_TRACE(hideHud);
        ClientPrefs::hideHud = hideHud;
        ClientPrefs::comboOffset = ValueArray::make({10, 20, 30, 40});
        start(chart({}));
        auto note = makeRef<Note>(3000, 1);
        Conductor::songPosition = 3000;
        play->popUpScore(note);
        ASSERT_EQ(play->comboGroup->members.size(), 1u);
        const Ref<FlxSprite> picture = play->comboGroup->members[0];
        EXPECT_EQ(picture->x, 400 - 40 + 10);
        EXPECT_EQ(picture->visible, !hideHud);
        EXPECT_EQ(picture->acceleration->y, 550);
        EXPECT_LE(picture->velocity->y, -140);
        EXPECT_GE(picture->velocity->y, -175);
        // The digits sit behind the receptors, from COMBO_X - 90 at 43 pixels each.
        const int receptors = play->indexOf(play->strumLineNotes);
        std::vector<Ref<FlxSprite>> digits;
        for (int i = receptors - 3; i < receptors; ++i)
            digits.push_back(std::dynamic_pointer_cast<FlxSprite>(play->members[static_cast<std::size_t>(i)]));
        for (std::size_t i = 0; i < digits.size(); ++i) {
            ASSERT_TRUE(digits[i]);
            EXPECT_NE(imageOf(*digits[i]).find("num0"), std::string::npos) << i;
            EXPECT_EQ(digits[i]->x, 400 + 43.0 * static_cast<double>(i) - 90 + 30) << i;
            EXPECT_EQ(digits[i]->visible, !hideHud);
        }
        EXPECT_EQ(play->scoreTxt->visible, !hideHud);
        EXPECT_TRUE(play->beatTxt->visible);
        EXPECT_TRUE(play->stepTxt->visible);
        EXPECT_TRUE(play->members.back()->visible);  // the ESC hint

        // The picture goes after a beat and 0.2 s, the digits after two beats and 0.2 s.
        driver->step(45);
        EXPECT_TRUE(play->comboGroup->members.empty());
        EXPECT_TRUE(digits[0]->exists && !digits[0]->destroyed());
        driver->step(30);
        for (const auto& digit : digits) EXPECT_TRUE(digit->destroyed());
        EXPECT_EQ(play->indexOf(play->strumLineNotes), receptors - 3);
    }
}

TEST_F(EditorPlayRunTest, HudTextsStartAndShowTheLastFramesCounts) {
    start(chart({}), 1000);
    EXPECT_EQ(play->scoreTxt->text(), "Hits: 0 | Misses: 0");
    EXPECT_EQ(play->beatTxt->text(), "Beat: 0");
    EXPECT_EQ(play->stepTxt->text(), "Step: 0");
    EXPECT_EQ(std::dynamic_pointer_cast<FlxText>(play->members.back())->text(), "Press ESC to Go Back to Chart Editor");
    EXPECT_EQ(play->scoreTxt->y, 720 - 50);
    EXPECT_EQ(play->beatTxt->y, 610);
    EXPECT_EQ(play->stepTxt->y, 640);
    runAt(1500);
    const int step = play->curStep;
    EXPECT_EQ(step, 12);
    driver->step();
    EXPECT_EQ(play->stepTxt->text(), "Step: 12");
    EXPECT_EQ(play->beatTxt->text(), "Beat: 3");
}

// A player note that passes the receptors unhit is one miss and silences the
// voices, the combo kept; one that ignores misses counts none. It goes once
// it is above the top by its own height, or below the screen in down scroll.
TEST_F(EditorPlayRunTest, NotesThatPassUnhit) {
    struct Case {
        bool downScroll;
        const char* type;
        int misses;
    };
    const Case cases[] = {{false, "", 1}, {true, "", 1}, {false, "ignored", 0}, {true, "ignored", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.downScroll) + " " + c.type);
        ClientPrefs::downScroll = c.downScroll;
        // The same note twice: the one walked first leaves and takes the other.
        start(chart({section(true, {row(2000, 3), row(2000, 3)})}), 1900);
        runAt(1990);
        ASSERT_EQ(play->notes->members.size(), 2u);
        const Ref<Note> note = play->notes->members[0];
        const Ref<Note> duplicate = play->notes->members[1];
        note->ignoreNote = duplicate->ignoreNote = std::string(c.type) == "ignored";
        play->combo = 7;
        play->vocals->setVolume(1);
        double lastY = note->y;
        while (play->notes->contains(note) || play->notes->contains(duplicate)) {
            lastY = note->y;
            driver->step();
            ASSERT_LT(Conductor::songPosition, 5000);
        }
        // The one stepped in the last frame is beyond the edge; the frame before neither was.
        const double y = c.downScroll ? std::max(note->y, duplicate->y) : std::min(note->y, duplicate->y);
        EXPECT_TRUE(c.downScroll ? y > 720 : y < -note->height) << y;
        EXPECT_FALSE(c.downScroll ? lastY > 720 : lastY < -note->height) << lastY;
        EXPECT_EQ(play->songMisses, c.misses);
        EXPECT_EQ(play->combo, 7);
        EXPECT_EQ(play->vocals->volume(), c.misses ? 0 : 1);
        EXPECT_TRUE(note->destroyed());
        EXPECT_TRUE(duplicate->destroyed());
        EXPECT_TRUE(play->notes->members.empty());
    }
}

// The opponent's notes play themselves: a head flashes its receptor for
// 0.15 s, a hold piece for 0.3 s and the end piece for 0.15 s; no counter
// moves. A receptor a script removed leaves its notes unplaced, still hit.
TEST_F(EditorPlayRunTest, TheOpponentsHitsFlashItsReceptors) {
    start(chart({section(false, {row(2000, 2, 125)})}, 1, true), 1900);  // a head and two pieces
    const std::vector<Ref<Note>> all = allNotes();
    ASSERT_EQ(all.size(), 3u);
    const Ref<StrumNote>& strum = play->opponentStrums->members[2];
    std::vector<double> flash(all.size(), -1);
    runAt(1950);
    for (int frame = 0; frame < 40; ++frame) {
        driver->step();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i]->hitByOpponent && flash[i] < 0) {
                // This frame's receptor update has run once since the flash.
                flash[i] = strum->resetAnim + 1.0 / 60;
                EXPECT_EQ(animOf(*strum), "confirm");
            }
        }
    }
    EXPECT_NEAR(flash[0], 0.15, 1e-9);
    EXPECT_NEAR(flash[1], 0.3, 1e-9);
    EXPECT_NEAR(flash[2], 0.15, 1e-9);
    EXPECT_TRUE(all[0]->destroyed());
    EXPECT_EQ(play->songHits, 0);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->combo, 0);

    // Without its receptor a note is not moved: it stands above the screen
    // where it was made, so it leaves at once, harmlessly.
    start(chart({section(false, {row(5000, 3)})}), 1000);
    play->opponentStrums->remove(play->opponentStrums->members[3], true);
    ASSERT_EQ(unspawned().size(), 1u);
    const Ref<Note> unplaced = unspawned().at(0);
    runAt(4000);
    EXPECT_TRUE(unplaced->destroyed());
    EXPECT_LT(unplaced->y, -unplaced->height);
    EXPECT_TRUE(play->notes->members.empty());
    EXPECT_EQ(play->songMisses, 0);
}

// Hold pieces that reach the middle of their receptor are cut there: the
// opponent's, and the player's while held; an unheld one of the player's
// passes uncut.
TEST_F(EditorPlayRunTest, HoldPiecesAreCutAtTheReceptorsMiddle) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down scroll" : "up scroll");
        ClientPrefs::downScroll = down;
        start(chart({section(false, {row(2000, 1, 500)}), section(true, {row(2000, 2, 500), row(2000, 3, 500)})}),
              1900);
        runAt(2000);
        press(2, true);
        driver->step(16);  // about 2300 ms: the first pieces have crossed
        int cut = 0;
        for (const Ref<Note>& note : play->notes->members.snapshot()) {
            if (!note->isSustainNote) continue;
            const auto& strums = note->mustPress ? play->playerStrums : play->opponentStrums;
            const double center = strums->members[static_cast<std::size_t>(note->noteData)]->y + Note::swagWidth / 2;
            const bool crossed = down ? note->y - note->offset->y * note->scale->y + note->height >= center
                                      : note->y + note->offset->y * note->scale->y <= center;
            // A held piece not yet hit may or may not be cut (by whether the
            // one before it is): left out.
            if (note->mustPress && note->noteData == 2 && !note->wasGoodHit) continue;
            const bool takesCut = !note->mustPress || note->wasGoodHit;
            SCOPED_TRACE(std::to_string(note->noteData) + " at " + std::to_string(note->strumTime));
            if (!crossed || !takesCut) {
                EXPECT_FALSE(note->clipRect);
                continue;
            }
            ASSERT_TRUE(note->clipRect);
            ++cut;
            const FlxRect& rect = *note->clipRect;
            if (down) {
                // The part kept ends at the frame's bottom, as tall as the way to the middle.
                EXPECT_NEAR(rect.y + rect.height, note->frameHeight, 1e-9);
                EXPECT_NEAR(note->y + rect.height * note->scale->y, center, 1e-9);
            } else {
                // The part kept starts at the middle.
                EXPECT_NEAR(note->y + rect.y * note->scale->y, center, 1e-9);
                EXPECT_NEAR(rect.y + rect.height, note->height / note->scale->y, 1e-9);
            }
        }
        EXPECT_GE(cut, 2);
        driver->keyUp(keyOf(2));
    }
}

// The spawn window: 1500 ms, divided by the speed below 1; a speed of 0 is
// held at 0.01, so the window and the holds' lead stay finite; an infinite
// one plays as 1.
TEST_F(EditorPlayRunTest, SpawnWindowAndTheFlooredSpeed) {
    struct Case {
        double speed, window, played;
    };
    const Case cases[] = {{0.5, 3000, 0.5},     {2, 1500, 2},          {1.234, 1500, 1.23},
                          {0, 150000, 0.01},    {-0.0, 150000, 0.01},  {0.004, 150000, 0.01},
                          {INFINITY, 1500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        start(chart({section(true, {row(5000 + c.window - 10, 0), row(5000 + c.window + 10, 0, 125)})}, c.speed),
              4000);
        runAt(5000);
        ASSERT_EQ(play->notes->members.size(), 1u);
        EXPECT_EQ(play->notes->members[0]->strumTime, 5000 + c.window - 10);
        const std::vector<Ref<Note>> rest = unspawned();
        ASSERT_EQ(rest.size(), 3u);
        EXPECT_NEAR(rest[1]->strumTime, 5000 + c.window + 10 + 125 / c.played, 1e-6);
    }
}

// The clock follows the instrumental: a step that finds them more than 20 ms
// apart pulls the clock back to it. Without an instrumental the frame time
// is the clock.
TEST_F(EditorPlayRunTest, TheClockResyncsToTheInstrumental) {
    writeInstrumental(3);
    start(chart({}), 0);
    driver->step(40);
    ASSERT_FALSE(play->startingSong);
    Conductor::songPosition += 100;
    driver->step(10);  // at least one step passes
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound->music->time(), 1000.0 / 60 + 1);
}

// Without an instrumental (an empty music that never ends) the frame time
// is the clock: no step pulls it to the music's standing time.
TEST_F(EditorPlayRunTest, WithoutAnInstrumentalTheFrameTimeIsTheClock) {
    start(chart({}), 1000);
    driver->step(60);
    EXPECT_NEAR(Conductor::songPosition, 500 + 61 * 1000.0 / 60, 1e-6);
    EXPECT_GT(play->curStep, 10);
    EXPECT_FALSE(std::dynamic_pointer_cast<ChartingState>(FlxG::state));
}

// "go" (which the test play's own flow never shows): the picture 100 pixels
// below the centre with its sound, gone after a beat.
TEST_F(EditorPlayRunTest, SayGoShowsGoForABeat) {
    start(chart({}), 1000);
    const std::size_t before = play->members.size();
    play->sayGo();
    ASSERT_EQ(play->members.size(), before + 1);
    auto go = std::dynamic_pointer_cast<FlxSprite>(play->members.back());
    ASSERT_TRUE(go);
    EXPECT_NE(imageOf(*go).find("go"), std::string::npos);
    EXPECT_NEAR(go->y, (720 - go->height) / 2 + 100, 1e-9);
    const Ref<FlxSound> sound = FlxG::sound->list->members.back();
    EXPECT_EQ(sound->sound(), Paths::sound("introGo"));
    EXPECT_DOUBLE_EQ(sound->volume(), 0.6);
    driver->step(34);  // a beat of 500 ms and a little
    EXPECT_TRUE(go->destroyed());
    EXPECT_EQ(play->members.size(), before);
}

// The voices pause while the window is away and play on when it is back.
TEST_F(EditorPlayRunTest, FocusPausesAndResumesTheVoices) {
    writeInstrumental(3);
    const auto dir = folder.root() / "mods/songs/test-play";
    ASSERT_TRUE(writeOggTone((dir / "Voices.ogg").string(), 1, 22050, 3 * 22050));
    start(chart({}, 1, true), 0);
    driver->step(40);
    ASSERT_TRUE(play->vocals->playing());
    driver->focus(false);
    driver->step();
    EXPECT_FALSE(play->vocals->playing());
    driver->focus(true);
    driver->step();
    EXPECT_TRUE(play->vocals->playing());
}

// ESC goes back to a new chart editor, in the lead-in too. ESC and the
// song's end in one frame make one editor.
TEST_F(EditorPlayRunTest, EscapeAndTheSongsEndGoBackToOneNewEditor) {
    writeInstrumental(1);
    start(chart({}), 1000);
    ASSERT_TRUE(play->startingSong);
    driver->keyDown(FlxKey::ESCAPE);
    driver->step(2);
    EXPECT_TRUE(std::dynamic_pointer_cast<ChartingState>(FlxG::state));
    EXPECT_TRUE(play->destroyed());

    // The instrumental ends in the very frame whose update sees ESC.
    driver->keyUp(FlxKey::ESCAPE);
    start(chart({}), 0);
    Ref<FlxSound> music = FlxG::sound->music;
    ASSERT_TRUE(music && music->length() > 0);
    auto ending = music->onComplete;
    bool ended = false;
    music->onComplete = [ending, &ended] {
        FlxG::keys->handleKey(FlxKey::ESCAPE, true, false);
        ended = true;
        ending();
    };
    trace.clear();
    for (int frame = 0; frame < 200 && !play->destroyed(); ++frame) driver->step();
    EXPECT_TRUE(ended);
    int requests = 0;
    for (const std::string& line : trace.lines()) requests += line.find("Setting asset folder to") != std::string::npos;
    EXPECT_EQ(requests, 1);
    Ref<FlxState> editor;
    for (int frame = 0; frame < 120; ++frame) {
        driver->step();
        if (auto now = std::dynamic_pointer_cast<ChartingState>(FlxG::state)) {
            if (!editor) editor = now;
            EXPECT_EQ(now, editor);
        }
    }
    EXPECT_TRUE(editor);
}

// A start after the last note: nothing to play, and the song still ends.
TEST_F(EditorPlayRunTest, AStartAfterTheLastNotePlaysOnToTheEnd) {
    writeInstrumental(1);
    start(chart({section(true, {row(100, 0), row(200, 1, 500)})}), 800);
    EXPECT_TRUE(play->unspawnNotes.empty());
    EXPECT_TRUE(play->notes->members.empty());
    for (int frame = 0; frame < 120 && !std::dynamic_pointer_cast<ChartingState>(FlxG::state); ++frame)
        driver->step();
    EXPECT_TRUE(std::dynamic_pointer_cast<ChartingState>(FlxG::state));
}

}  // namespace
