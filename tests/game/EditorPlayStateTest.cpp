// The chart editor's test play on a chart: the receptors, the notes of the
// chart from the start time on, the lead-in clock with the spawning and
// travel of notes, and the note-type scripts the chart's types name, seen
// in the first frame the real renderer draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "EditorPlayFixture.h"
#include "FrameChecks.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateFolder.h"
#include "TraceCapture.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/EditorLua.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "openfl/display/BitmapData.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// The content pack's poison-note script, as a mod ships it.
const char* const kPoisonScript =
    "function onCreate()\n"
    "  for i = 0, getProperty('unspawnNotes.length') - 1 do\n"
    "    if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Poison Note' then\n"
    "      setPropertyFromGroup('unspawnNotes', i, 'texture', 'POISONNOTE_assets')\n"
    "      setPropertyFromGroup('unspawnNotes', i, 'hitCausesMiss', true)\n"
    "    end\n"
    "  end\n"
    "end\n";

using namespace editor_play;
using EditorPlayStateTest = EditorPlayFixture;

TEST_F(EditorPlayStateTest, TheChartFromTheStartTimeOnBecomesNotesInTimeOrder) {
    start(chart({section(true,
                         {row(999, 1, 500),  // before the start: neither it nor its hold
                          row(1000, 2),      // exactly at the start: played
                          row(1500, 5),      // 4-7 in a player's section: the opponent's
                          row(1200, -1),     // an event row
                          Value(ValueArray::make({Value(1100)}))}),  // no lane
                 section(false, {row(1300, 0, 124, Value(3)),         // shorter than a step: no hold
                                 row(1250, 7, 125, Value("Poison Note"))})}),  // one step: two pieces
          1000);
    struct Expected {
        double time;
        bool mustPress, sustain;
        int lane;
        const char* type;
    };
    const Expected expected[] = {
        {1000, true, false, 2, ""},           {1250, true, false, 3, "Poison Note"},
        {1300, false, false, 0, "Hurt Note"}, {1375, true, true, 3, "Poison Note"},
        {1500, false, false, 1, ""},          {1500, true, true, 3, "Poison Note"},
    };
    // Spawning has moved the first ones to notes already: read both, in order.
    std::vector<Ref<Note>> all;
    for (const auto& note : play->notes->members) all.insert(all.begin(), note);
    for (const auto& note : unspawned()) all.push_back(note);
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->strumTime, expected[i].time);
        EXPECT_EQ(all[i]->mustPress, expected[i].mustPress);
        EXPECT_EQ(all[i]->isSustainNote, expected[i].sustain);
        EXPECT_EQ(all[i]->noteData, expected[i].lane);
        EXPECT_EQ(all[i]->noteType, expected[i].type);
    }
    EXPECT_TRUE(play->generatedMusic);
    EXPECT_EQ(play->noteTypeMap, nullptr);  // read by the script step, then dropped
}

TEST_F(EditorPlayStateTest, ReceptorsForEachScrollSetting) {
    struct Case {
        bool middle, down;
        double opponentX, playerX, y, opponentAlpha;
    };
    const double swag = Note::swagWidth;
    const Case cases[] = {
        {false, false, 42 + 50, 42 + 50 + 640, 50, 1},
        {false, true, 42 + 50, 42 + 50 + 640, 570, 1},
        {true, false, -278 + 310 + 50, -278 + 50 + 640, 50, 0.35},
        {true, true, -278 + 310 + 50, -278 + 50 + 640, 570, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.middle) + std::to_string(c.down));
        PlayStateFolder::resetStatics();
        Conductor::changeBPM(120);
        skipFades();
        ClientPrefs::middleScroll = c.middle;
        ClientPrefs::downScroll = c.down;
        start(chart({}));
        EXPECT_EQ(play->strumLine->y, c.y);
        EXPECT_FALSE(play->contains(play->strumLine));
        ASSERT_EQ(play->opponentStrums->members.size(), 4u);
        ASSERT_EQ(play->playerStrums->members.size(), 4u);
        ASSERT_EQ(play->strumLineNotes->members.size(), 8u);
        for (int lane = 0; lane < 4; ++lane) {
            const auto& opponent = play->opponentStrums->members[lane];
            const auto& player = play->playerStrums->members[lane];
            const double farSide = c.middle && lane > 1 ? 640 + 25 : 0;
            EXPECT_EQ(opponent->x, c.opponentX + swag * lane + farSide) << lane;
            EXPECT_EQ(player->x, c.playerX + swag * lane) << lane;
            EXPECT_EQ(opponent->y, c.y) << lane;
            EXPECT_EQ(player->y, c.y) << lane;
            EXPECT_DOUBLE_EQ(opponent->alpha(), c.opponentAlpha) << lane;
            EXPECT_EQ(player->alpha(), 1) << lane;
            EXPECT_EQ(play->strumLineNotes->members[lane], opponent);
            EXPECT_EQ(play->strumLineNotes->members[lane + 4], player);
        }
        driver.reset();
    }
}

TEST_F(EditorPlayStateTest, DrawingOrderAndStartValues) {
    start(chart({}), 2000);
    const auto& members = play->members;
    ASSERT_GE(members.size(), 5u);
    EXPECT_EQ(members[1], play->comboGroup);
    EXPECT_EQ(members[2], play->strumLineNotes);
    EXPECT_EQ(members[3], play->grpNoteSplashes);
    EXPECT_EQ(members[4], play->notes);
    ASSERT_EQ(play->grpNoteSplashes->members.size(), 1u);
    EXPECT_EQ(play->grpNoteSplashes->members[0]->alpha(), 0);
    EXPECT_EQ(play->startPos, 2000);
    EXPECT_EQ(play->startOffset, 500);
    EXPECT_TRUE(play->startingSong);
    EXPECT_EQ(play->songHits, 0);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->combo, 0);
    ASSERT_EQ(play->keysArray->size(), 4u);
    for (std::size_t lane = 0; lane < 4; ++lane) {
        static const char* const actions[] = {"note_left", "note_down", "note_up", "note_right"};
        const ArrayRef bound = ClientPrefs::keyBinds->get(actions[lane]).asArray();
        ASSERT_TRUE(bound);
        const Value& copied = play->keysArray->at(lane);
        ASSERT_EQ(copied.size(), bound->size()) << lane;
        for (std::size_t i = 0; i < bound->size(); ++i) EXPECT_EQ(copied.at(i), bound->at(i)) << lane;
    }
    EXPECT_EQ(EditorPlayState::instance.lock(), play);
}

// A beat of lead-in from startPos minus one beat; notes spawn 1500 ms ahead
// (longer on charts slower than 1) and travel to their receptors.
TEST_F(EditorPlayStateTest, LeadInClockSpawningAndTravel) {
    struct Case {
        double speed, time;
        bool spawned;
    };
    const Case cases[] = {{1, 1000, true}, {1, 1100, false}, {0.5, 2400, true}, {2, 1100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.time));
        Conductor::changeBPM(120);
        skipFades();
        start(chart({section(false, {row(c.time, 0)})}, c.speed));
        EXPECT_NEAR(Conductor::songPosition, -500 + 1000.0 / 60, 1e-6);
        EXPECT_EQ(play->notes->members.size(), c.spawned ? 1u : 0u);
        EXPECT_EQ(play->unspawnNotes.size(), c.spawned ? 0u : 1u);
        driver.reset();
    }

    ClientPrefs::downScroll = true;
    skipFades();
    start(chart({section(false, {row(0, 1)}), section(true, {row(200, 2)})}, 1.234));
    ASSERT_EQ(play->notes->members.size(), 2u);
    const Ref<Note> opponent = play->notes->members[1];
    const Ref<Note> player = play->notes->members[0];
    ASSERT_FALSE(opponent->mustPress);
    const auto& opponentStrum = play->opponentStrums->members[1];
    const auto& playerStrum = play->playerStrums->members[2];
    EXPECT_EQ(opponent->x, opponentStrum->x + opponent->offsetX);
    EXPECT_EQ(player->x, playerStrum->x + player->offsetX);
    // Down scroll: notes come up from below; 1.234 moves as 1.23.
    EXPECT_NEAR(opponent->y, opponentStrum->y + 0.45 * (Conductor::songPosition - 0) * 1.23, 1e-9);
    EXPECT_NEAR(player->y, playerStrum->y + 0.45 * (Conductor::songPosition - 200) * 1.23, 1e-9);
    EXPECT_TRUE(play->startingSong);
    driver->step(30);  // just past half a second: the lead-in is over
    EXPECT_FALSE(play->startingSong);
    EXPECT_GT(Conductor::songPosition, 0);
}

// The chart's note types: a script under the current mod folder runs and
// restyles its notes; a type without a script, one used only before the
// start time, and one whose path climbs out of the trees make no host.
TEST_F(EditorPlayStateTest, TheChartsNoteTypesRunTheirScripts) {
    folder.write("mods/MyMod/custom_notetypes/Poison Note.lua", kPoisonScript);
    folder.write("mods/MyMod/custom_notetypes/Early.lua", "print('EARLY RAN')");
    folder.write("outside.lua", "print('OUTSIDE RAN')");
    Paths::currentModDirectory = "MyMod";
    start(chart({section(false, {row(400, 0, 0, Value("Early")), row(500, 0, 0, Value("Poison Note")),
                                 row(500, 1, 0, Value("Plain Custom")), row(600, 2, 0, Value("../../outside")),
                                 row(700, 4, 0, Value("Poison Note"))})}),
          500);
    ASSERT_EQ(play->scriptHosts().size(), 1u);
    EXPECT_TRUE(trace.contains("Lua file loaded succesfully:mods/MyMod/custom_notetypes/Poison Note.lua"));
    EXPECT_TRUE(trace.contains("Rejected path: "));
    EXPECT_FALSE(trace.contains("EARLY RAN"));
    EXPECT_FALSE(trace.contains("OUTSIDE RAN"));
    std::vector<Ref<Note>> all = play->notes->members.snapshot();
    ASSERT_EQ(all.size(), 4u);
    for (const auto& note : all) {
        const bool poison = note->noteType == "Poison Note";
        EXPECT_EQ(note->texture(), poison ? "POISONNOTE_assets" : "") << note->noteType;
        EXPECT_EQ(note->hitCausesMiss, poison) << note->noteType;
    }
    EXPECT_TRUE(driver->platform().alerts().empty());
}

struct Colours {
    int green = 0, purple = 0, dark = 0;
};
// Pixels of the box that are clearly green, clearly purple, or nearly black.
Colours coloursIn(const BitmapData& frame, double x, double y, double width, double height) {
    Colours seen;
    for (int py = static_cast<int>(y); py < static_cast<int>(y + height); ++py)
        for (int px = static_cast<int>(x); px < static_cast<int>(x + width); ++px) {
            const std::uint32_t pixel = frame.getPixel(px, py);
            const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            if (g > r + 60 && g > b + 60) ++seen.green;
            if (r > g + 60 && b > g + 60) ++seen.purple;
            if (r < 40 && g < 40 && b < 40) ++seen.dark;
        }
    return seen;
}

// The restyled notes in the first frame drawn by the real renderer, with
// the receptors. Set EDITOR_PLAY_PNG_DIR to keep it.
TEST_F(EditorPlayStateTest, TheFirstFrameShowsTheNotesRestyledByTheirScript) {
    folder.write("mods/MyMod/custom_notetypes/Poison Note.lua", kPoisonScript);
    Paths::currentModDirectory = "MyMod";
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    // Lane 0 of both sides: poison notes at 0, the default purple at 500.
    start(chart({section(false, {row(0, 0, 0, Value("Poison Note")), row(0, 4, 0, Value("Poison Note")),
                                 row(500, 0, 0, Value("Plain Custom")), row(500, 4)})}),
          0, config);
    Ref<BitmapData> frame = frame_checks::capture("EDITOR_PLAY_PNG_DIR", "editor-play");
    if (!frame) GTEST_SKIP() << "no GL context";
    ASSERT_EQ(play->notes->members.size(), 4u);
    for (const auto& note : play->notes->members.snapshot()) {
        SCOPED_TRACE(note->noteType + (note->mustPress ? " player" : " opponent"));
        ASSERT_TRUE(note->x >= 0 && note->x + note->width <= frame->width() && note->y >= 0 &&
                    note->y + note->height <= frame->height());
        const Colours seen = coloursIn(*frame, note->x, note->y, note->width, note->height);
        const bool poison = note->noteType == "Poison Note";
        // A fifth of the note's box is its fill: poison green, else lane 0's purple.
        const int area = static_cast<int>(note->width * note->height);
        EXPECT_GT(poison ? seen.green : seen.purple, area / 8);
        EXPECT_EQ(poison ? seen.purple : seen.green, 0);
    }
    // The eight receptors are drawn too: their dark outlines at their places.
    for (const auto& receptor : play->strumLineNotes->members.snapshot()) {
        const int area = static_cast<int>(receptor->width * receptor->height);
        EXPECT_GT(coloursIn(*frame, receptor->x, receptor->y, receptor->width, receptor->height).dark, area / 20)
            << receptor->x;
    }
}

}  // namespace
