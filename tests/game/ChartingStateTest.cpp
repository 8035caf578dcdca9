// The chart editor's spine: the grid and its two time conversions, section
// start times, the step counter, the grid layer per zoom and vortex mode,
// and the screen as it opens (the default chart, the sections added and
// kept, the objects and the help lines).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "AttachedSprite.h"
#include "BPMChangeEvent.h"
#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "HealthIcon.h"
#include "PresenceFolder.h"
#include "StrumNote.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

// Opens the chart editor on charts held in memory and compares its arithmetic, sprite positions
// and state with hand-worked numbers. The grid tests set statics or public fields such as curZoom,
// curSection and vortex, then call the method that reads them; the screen tests check what opening
// alone leaves behind. PlayState::SONG, curSection and lastSong outlive one editor, which is what
// the reopening tests rely on. Passing a null Value opens the default chart at 150 BPM, where a
// step lasts 100 ms, a section of four beats 1600 ms, and a grid cell is 40 pixels at zoom 1.
class ChartEditorGrid : public ChartEditorFixture {};

// Distances follow from steps: 800 ms is 8 steps of 100 ms, and 8 cells of 40 pixels make 320. The
// flag adds a second factor of the zoom, so both directions must be given the same flag to undo
// one another.
TEST_F(ChartEditorGrid, TimeAndHeightMapOneAnother) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 100) << "the default chart runs at 150 BPM";
    EXPECT_DOUBLE_EQ(editor->getYfromStrum(800, false), 320);
    EXPECT_DOUBLE_EQ(editor->getStrumTime(320, false), 800);
    EXPECT_DOUBLE_EQ(editor->getYfromStrum(800), 320) << "zoom 1 counts once or twice alike";

    // curZoom is an index into the zoom steps, not the factor itself; index 2 happens to mean 2x.
    // At that zoom 800 ms gives 320 * 2 = 640 pixels, or 320 * 2 * 2 = 1280 with the flag. At 1x
    // the two results coincide, so only another zoom can tell them apart.
    editor->curZoom = 2;  // zoom 2
    editor->updateZoom();
    EXPECT_DOUBLE_EQ(editor->getYfromStrum(800, true), 1280) << "the zoom counts twice";
    EXPECT_DOUBLE_EQ(editor->getYfromStrum(800, false), 640);
    EXPECT_DOUBLE_EQ(editor->getStrumTime(1280, true), 800);
    EXPECT_DOUBLE_EQ(editor->getStrumTime(640, false), 800);
}

// The height is 1280 pixels times the zoom: two sections of 16 steps at 40 pixels a step. The
// width stays at 360, nine columns of 40: one for events and eight lanes.
TEST_F(ChartEditorGrid, LayerPerZoomAndVortexMode) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 1x");
    EXPECT_EQ(editor->gridLayer->size(), 4) << "checkerboard, shade and two dividers";

    struct Case {
        int index;
        double height;
        const char* label;
    };
    for (const Case& c : {Case{0, 640, "Zoom: 0.5x"}, Case{1, 1280, "Zoom: 1x"}, Case{5, 15360, "Zoom: 12x"},
                          Case{7, 30720, "Zoom: 24x"}}) {
        SCOPED_TRACE(c.label);
        editor->curZoom = c.index;
        // Setting curZoom changes nothing on screen by itself; updateZoom brings the label and the
        // grid layer in line with it.
        editor->updateZoom();
        EXPECT_EQ(editor->zoomTxt->text(), c.label);
        ASSERT_TRUE(editor->gridBG);
        EXPECT_DOUBLE_EQ(editor->gridBG->width, 360);
        EXPECT_DOUBLE_EQ(editor->gridBG->height, c.height);
        ASSERT_TRUE(editor->gridBG->pixels());
        EXPECT_FALSE(editor->gridBG->pixels()->disposed()) << "a grid taller than the largest texture is still made";
        EXPECT_EQ(editor->gridBG->pixels()->getPixel32(0, 0), 0xFFE7E6E6u);
        EXPECT_EQ(editor->gridBG->pixels()->getPixel32(40, 0), 0xFFD9D5D5u);
        // The colours alternate by column plus row. At x 40 the column is 1, and the last row is
        // odd at these heights (640 / 40 = 16 rows, so row 15), which makes the sum even and the
        // cell light again. A checkerboard cut short or shifted by one row would show the other
        // colour here.
        EXPECT_EQ(editor->gridBG->pixels()->getPixel32(40, static_cast<int>(c.height) - 1), 0xFFE7E6E6u);
        // The count is still four after several zoom changes, so rebuilding the layer replaces its
        // sprites and does not pile new ones on the old. The index order below is also the drawing
        // order.
        ASSERT_EQ(editor->gridLayer->size(), 4);
        auto shade = editor->gridLayer->members[1];
        // The lower half of the grid belongs to the section after the shown one, so the shade
        // starts at the middle and is half as tall: at 0.5x it covers y 320 to 640.
        EXPECT_DOUBLE_EQ(shade->y, c.height / 2);
        EXPECT_DOUBLE_EQ(shade->height, c.height / 2);
        EXPECT_DOUBLE_EQ(shade->alpha(), 0.4);
        EXPECT_DOUBLE_EQ(editor->gridLayer->members[2]->x, 200) << "the side divider";
        EXPECT_DOUBLE_EQ(editor->gridLayer->members[3]->x, 40) << "the event divider";
        EXPECT_DOUBLE_EQ(editor->gridLayer->members[3]->height, c.height);
    }

    // The zoom index is set without updateZoom because reloadGridLayer, called once the vortex
    // flag is on, reads both and builds the layer a single time.
    editor->curZoom = 2;
    ChartingState::vortex = true;
    editor->reloadGridLayer();
    ASSERT_EQ(editor->gridLayer->size(), 7);
    // Three beat lines take places 3 to 5, between the side divider and the event divider. A beat
    // is 4 steps of 40 pixels, 160 at zoom 1, so at zoom 2 they lie at 320, 640 and 960. Beat 4
    // would fall on 1280, where the next section begins, and gets no line.
    for (int beat = 1; beat <= 3; ++beat) {
        auto line = editor->gridLayer->members[static_cast<std::size_t>(2 + beat)];
        EXPECT_DOUBLE_EQ(line->y, 160.0 * 2 * beat);
        EXPECT_DOUBLE_EQ(line->height, 1);
        EXPECT_EQ(line->pixels()->getPixel32(0, 0), 0x44FF0000u);
    }
    EXPECT_DOUBLE_EQ(editor->gridLayer->members[6]->x, 40) << "the event divider stays last";
}

// A section's start is the sum of the lengths of those before it, each four beats long at the
// tempo in force: 4 * 60000 / 150 = 1600 ms, or 2400 ms at 100 BPM. A tempo change holds for later
// sections until another one, so the second case is 1600 + 2400 + 2400 = 6400.
TEST_F(ChartEditorGrid, SectionStartsCountFourBeatsAtTheirTempo) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    // Swaps the section list inside the open chart, so that one editor serves all the cases.
    // Nothing is redrawn; sectionStartTime reads the list when it is called.
    auto chartOf = [&](std::vector<Value> sections) {
        editor->_song.asRecord()->set("notes", ValueArray::make(std::move(sections)));
    };
    struct Case {
        const char* name;
        std::vector<Value> sections;
        int curSection;
        int offset;
        double start;
    };
    const Value plain = section();
    // The fields after the sections are the shown section and the offset added to it. The sum is
    // the number of sections counted: 1 + 1 covers both of two, 1 + 5 stops at the end of the
    // list, and 0 - 1 counts none. A tempo of zero or below is passed over, since a beat length
    // cannot be worked out from it.
    const Case cases[] = {
        {"three plain sections", {plain, plain, plain, plain}, 3, 0, 4800},
        {"a change to 100 BPM", {plain, section(ValueArray::make(), true, 100), plain, plain}, 3, 0, 6400},
        {"a 32-step section still counts four beats", {plain, section(ValueArray::make(), false, 150, 32), plain}, 2,
         0, 3200},
        {"the offset counts the last section", {plain, plain}, 1, 1, 3200},
        {"nothing past the list", {plain, plain}, 1, 5, 3200},
        {"section 0 and below start at 0", {plain, plain}, 0, -1, 0},
        {"a change to 0 keeps the tempo", {plain, section(ValueArray::make(), true, 0), plain}, 2, 0, 3200},
        {"a change to a negative tempo keeps it", {plain, section(ValueArray::make(), true, -60), plain}, 2, 0, 3200},
        {"an unset flag ignores the section's own bpm", {plain, section(ValueArray::make(), false, 100), plain}, 2, 0,
         3200},
    };
    for (const Case& c : cases) {
        chartOf(c.sections);
        // Assigned directly, as the start time needs just the index; changeSection would also act
        // on the editor around it.
        ChartingState::curSection = c.curSection;
        EXPECT_DOUBLE_EQ(editor->sectionStartTime(c.offset), c.start) << c.name;
    }
}

// The change sits at 1000 ms but claims step 50, where plain counting would give 10, so the result
// shows which base was used. At exactly 1000 the change is not yet in force and the step is 10; at
// 1001 it is 50 plus 0 whole steps. With the offset, 1300 + 250 = 1550 ms gives 50 + 5 = 55, the
// half step being dropped.
TEST_F(ChartEditorGrid, StepsCountFromTheLastTempoChangeStrictlyBefore) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor && music());
    // Emptied first so that the change pushed next is the only one the count can start from.
    Conductor::bpmChangeMap.clear();
    Conductor::bpmChangeMap.push_back(BPMChangeEvent{50, 1000, 150});
    ClientPrefs::noteOffset = 300;  // not applied here
    struct Case {
        double time;
        double offset;
        int step;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{999, 0, 9}, Case{1000, 0, 10}, Case{1001, 0, 50}, Case{1300, 0, 53},
                          Case{1300, 250, 55}}) {
        music()->setTime(c.time);
        EXPECT_EQ(editor->recalculateSteps(c.offset), c.step) << c.time << " + " << c.offset;
        EXPECT_EQ(editor->curStep, c.step);
        // Whole beats by integer division: step 53 is in beat 13.
        EXPECT_EQ(editor->curBeat, c.step / 4);
    }
}

class ChartEditorScreen : public ChartEditorFixture {};

// Of the two sections, one comes with the default chart and the other is the one that opening
// adds.
TEST_F(ChartEditorScreen, NoChartOpensTheTwoSectionTestChart) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(PlayState::SONG.isRecord());
    // The editor edits the chart that PlayState holds, so changes made through either name have to
    // show in the other.
    EXPECT_EQ(editor->_song, PlayState::SONG);
    const std::vector<std::string> keys = {"song",     "notes",   "events",  "bpm",       "needsVoices",
                                           "arrowSkin", "splashSkin", "player1", "player2", "player3",
                                           "gfVersion", "speed",   "stage",   "validScore"};
    // The vectors are compared element by element, so the order of the keys counts as well as
    // their presence.
    EXPECT_EQ(PlayState::SONG.asRecord()->keys(), keys);
    EXPECT_EQ(PlayState::SONG.getString("song"), "Test");
    EXPECT_DOUBLE_EQ(PlayState::SONG.getFloat("bpm"), 150);
    // A key holding null differs from a missing key: has() must be true while the value is null.
    EXPECT_TRUE(PlayState::SONG.has("player3") && PlayState::SONG.get("player3").isNull());
    EXPECT_EQ(PlayState::SONG.getString("splashSkin"), "noteSplashes");
    ASSERT_EQ(editor->sections()->size(), 2u);
    const std::vector<std::string> sectionKeys = {"lengthInSteps", "bpm",          "changeBPM",     "mustHitSection",
                                                  "gfSection",     "sectionNotes", "typeOfSection", "altAnim"};
    for (const Value& section : *editor->sections()) {
        EXPECT_EQ(section.asRecord()->keys(), sectionKeys);
        EXPECT_EQ(section.getInt("lengthInSteps"), 16);
        EXPECT_TRUE(section.getBool("mustHitSection"));
        EXPECT_DOUBLE_EQ(section.getFloat("bpm"), 150);
        EXPECT_EQ(section.getArray("sectionNotes")->size(), 0u);
    }
    EXPECT_EQ(editor->currentSongName, "test");
    EXPECT_EQ(ChartingState::lastSong, "test");
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_DOUBLE_EQ(editor->tempBpm, 150);
    EXPECT_FALSE(ChartingState::vortex);
    EXPECT_FALSE(editor->ignoreWarnings);
    EXPECT_TRUE(FlxG::mouse->visible);
    ASSERT_TRUE(music());
    EXPECT_FALSE(music()->playing()) << "nothing plays until the user starts it";
    EXPECT_DOUBLE_EQ(music()->volume(), 0.6);
    EXPECT_TRUE(music()->looped());
    EXPECT_GT(music()->length(), 0) << "the pack's \"test\" instrumental";
}

TEST_F(ChartEditorScreen, ObjectsStandWhereTheyShould) {
    auto editor = openEditor(Value());
    ASSERT_TRUE(editor);
    // Drawing order: background, grid layer, waveform, event icon, two heads.
    auto background = refCast<FlxSprite>(editor->members[0]);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->graphic, Paths::image("menuDesat"));
    EXPECT_EQ(background->color(), 0xFF222222u);
    EXPECT_DOUBLE_EQ(background->scrollFactor->x, 0);
    EXPECT_EQ(editor->members[1], std::static_pointer_cast<FlxBasic>(editor->gridLayer));
    EXPECT_EQ(editor->members[2], std::static_pointer_cast<FlxBasic>(editor->waveformSprite));
    EXPECT_DOUBLE_EQ(editor->waveformSprite->x, 40);
    // 320 pixels are the eight lanes without the event column, which is why the sprite starts at x
    // 40.
    EXPECT_EQ(editor->waveformSprite->pixels()->width(), 320) << "the waveform's surface, as tall as the grid";
    EXPECT_EQ(editor->waveformSprite->pixels()->height(), 1280);
    auto eventIcon = refCast<FlxSprite>(editor->members[3]);
    ASSERT_TRUE(eventIcon);
    EXPECT_EQ(eventIcon->graphic, Paths::image("eventArrow"));
    EXPECT_DOUBLE_EQ(eventIcon->x, -45);
    EXPECT_DOUBLE_EQ(eventIcon->y, -90);
    // The size on screen is the frame's size times the scale, so this holds whatever the image's
    // own width.
    EXPECT_DOUBLE_EQ(eventIcon->frameWidth * eventIcon->scale->x, 30);
    EXPECT_EQ(editor->members[4], std::static_pointer_cast<FlxBasic>(editor->leftIcon));
    EXPECT_EQ(editor->members[5], std::static_pointer_cast<FlxBasic>(editor->rightIcon));
    EXPECT_EQ(editor->leftIcon->getCharacter(), "bf");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "dad");
    EXPECT_DOUBLE_EQ(editor->leftIcon->x, 50);
    EXPECT_DOUBLE_EQ(editor->rightIcon->x, 208);
    EXPECT_DOUBLE_EQ(editor->rightIcon->y, -100);
    EXPECT_DOUBLE_EQ(editor->leftIcon->frameHeight * editor->leftIcon->scale->y, 45);
    EXPECT_DOUBLE_EQ(editor->leftIcon->scale->x, editor->leftIcon->scale->y) << "the width follows";

    EXPECT_DOUBLE_EQ(editor->strumLine->width, 360);
    EXPECT_DOUBLE_EQ(editor->strumLine->height, 4);
    // The frames since the opening put the strum line on the music's position.
    EXPECT_DOUBLE_EQ(editor->strumLine->y, 0);
    ASSERT_EQ(editor->strumLineNotes->size(), 8);
    for (int lane = 0; lane < 8; ++lane) {
        auto receptor = editor->strumLineNotes->members[static_cast<std::size_t>(lane)];
        // Lane 0 starts one cell in because the first column belongs to events; lane 7 ends at 320
        // + 40 = 360, the grid's right edge.
        EXPECT_DOUBLE_EQ(receptor->x, 40.0 * (lane + 1)) << lane;
        EXPECT_DOUBLE_EQ(receptor->y, 0) << lane;
        // The eight receptors are two sets of four directions, so lane 4 repeats lane 0.
        EXPECT_EQ(receptor->noteData, lane % 4) << lane;
        EXPECT_DOUBLE_EQ(receptor->width, 40) << lane;
        EXPECT_DOUBLE_EQ(receptor->scrollFactor->y, 1) << lane;
    }
    EXPECT_DOUBLE_EQ(editor->camPos->x, 360);
    EXPECT_DOUBLE_EQ(editor->camPos->y, 0);
    EXPECT_DOUBLE_EQ(editor->quant->x, -32) << "the snap mark rides on the strum line's left end";
    EXPECT_DOUBLE_EQ(editor->quant->y, 8);
    EXPECT_DOUBLE_EQ(editor->dummyArrow->width, 40);
    EXPECT_DOUBLE_EQ(editor->bpmTxt->x, 1000);

    ASSERT_TRUE(editor->UI_box);
    EXPECT_DOUBLE_EQ(editor->UI_box->x, 660);
    EXPECT_DOUBLE_EQ(editor->UI_box->y, 25);
    std::vector<std::string> tabs;
    for (const auto& button : editor->UI_box->tabButtons()) tabs.push_back(button->label->text());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Song", "Section", "Note", "Events", "Charting"}));

    EXPECT_EQ(std::string(ChartingState::HELP_TEXT).size(), 363u);
    std::vector<Ref<FlxText>> lines;
    // The help lines have no field of their own, so they are picked out by type, text size and x.
    // Another text of size 16 at x 660 would be counted with them and break the total of 19.
    for (const auto& member : editor->members)
        if (auto line = refCast<FlxText>(member); line && line->size() == 16 && line->x == 660) lines.push_back(line);
    ASSERT_EQ(lines.size(), 19u);
    // Under the tab row and the panel as they stand before the tabs are
    // filled (a filled tab's closed lists make the box's extent larger).
    const double boxBottom = 25 + FlxUITabMenu::TAB_HEIGHT + 400;
    EXPECT_DOUBLE_EQ(lines[0]->y, boxBottom + 8);
    EXPECT_EQ(lines[0]->text(), "W/S or Mouse Wheel - Change Conductor's strum time");
    // Rows are 14 pixels apart, so the nineteenth lies 14 * 18 = 252 below the first.
    EXPECT_DOUBLE_EQ(lines[18]->y, boxBottom + 8 + 14 * 18);
    EXPECT_EQ(lines[18]->text(), "Space - Stop/Resume song");
    // Rows holding just tabs, or nothing at all, still get a text object. Dropping them would move
    // up the lines below.
    EXPECT_EQ(lines[1]->text(), "\t\t");
    EXPECT_EQ(lines[10]->text(), "");

    EXPECT_EQ(editor->zoomTxt->text(), "Zoom: 1x");
    // Last in the list means drawn last, on top of the other members.
    EXPECT_EQ(editor->members.back(), std::static_pointer_cast<FlxBasic>(editor->zoomTxt));
}

// Reopening works on the same chart, so the added sections pile up: 4 in the fixture, 5 after the
// first opening, 6 after the second.
TEST_F(ChartEditorScreen, EveryOpeningAddsOneSectionAndKeepsTheShownOne) {
    installFixtureSong();
    auto editor = openEditor(fixtureChart());
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->sections()->size(), 5u) << "four sections and the one every opening adds";
    EXPECT_EQ(editor->currentSongName, "editor-fixture");
    EXPECT_EQ(editor->_song.getString("madeBy"), "kept as it stands");
    EXPECT_EQ(ChartingState::curSection, 0);

    editor->changeSection(3);
    editor = reopen();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->sections()->size(), 6u);
    EXPECT_EQ(ChartingState::curSection, 3) << "the same song keeps its section";
    ASSERT_TRUE(music());
    EXPECT_DOUBLE_EQ(music()->time(), editor->sectionStartTime()) << "the music is parked at the shown section";
    // The first section runs at 150 BPM and takes 1600 ms; the next two take 2400 ms each at 100
    // BPM.
    EXPECT_DOUBLE_EQ(editor->sectionStartTime(), 1600 + 2400 + 2400);

    // The chart has 6 sections at this point, so the highest index is 5. Were the limit applied
    // after the new section is added, the result would be 6.
    ChartingState::curSection = 40;
    // Past the tracks' end the view would follow the music back.
    FlxG::save->data->set("chart_noAutoScroll", true);
    editor = reopen();
    EXPECT_EQ(ChartingState::curSection, 5) << "pulled back to the last section before the new one is added";

    // Just the name changes and the sections stay, so the return from 5 to 0 can only come from
    // comparing the name with lastSong.
    PlayState::SONG.asRecord()->set("song", "Other Song");
    editor = reopen();
    EXPECT_EQ(ChartingState::curSection, 0) << "another song starts at its first section";
    EXPECT_EQ(ChartingState::lastSong, "other-song");
}

// With no list to count, the section index falls back to 0 and the list is made anew, holding just
// the section that opening adds.
TEST_F(ChartEditorScreen, ChartsWithoutUsableSectionsOpenOnSectionZero) {
    struct Case {
        const char* name;
        Value notes;
    };
    const Case cases[] = {
        {"an empty list", Value(ValueArray::make())},
        {"no list", Value()},
        {"not a list", Value("sections")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value chart = fixtureChart();
        if (c.notes.isNull())
            chart.asRecord()->remove("notes");
        else
            chart.asRecord()->set("notes", c.notes);
        // A non-zero start, so that the 0 expected below has to be set by the opening.
        ChartingState::curSection = 3;
        auto editor = openEditor(chart);
        ASSERT_TRUE(editor);
        EXPECT_EQ(ChartingState::curSection, 0);
        ASSERT_TRUE(editor->sections());
        EXPECT_EQ(editor->sections()->size(), 1u);
        EXPECT_DOUBLE_EQ(editor->sectionStartTime(), 0);
        // The editor is closed before the statics are reset, and both happen inside the loop so
        // that one case leaves nothing for the next.
        stop();
        ChartingState::resetForTests();
    }
}

// The name takes two forms: lower case with hyphens for currentSongName, and spaces in place of
// hyphens for the presence text.
TEST_F(ChartEditorScreen, PresenceShowsTheSongWithSpaces) {
    PresenceFolder presence;
    // Built on the folder's path and declared after it, so it is destroyed first, while the folder
    // still exists. It has to be running before the client starts to connect.
    FakePresenceService service(presence.path());
    service.start();
    DiscordClient::initialize();
    // A presence sent before the client is ready is dropped: wait for its first one.
    ASSERT_TRUE(service.waitForFrames(1, 1, std::chrono::seconds(15)));
    Value chart = fixtureChart();
    chart.asRecord()->set("song", "My-Song Name");
    auto editor = openEditor(chart);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->currentSongName, "my-song-name");
    // The update arrives some time after the editor opens, so the frames received so far are
    // searched again every 20 ms, up to 750 times: about 15 seconds at worst. Both texts must be
    // in one frame, since earlier frames may carry either without the other.
    bool seen = false;
    for (int tries = 0; tries < 750 && !seen; ++tries) {
        for (const ReceivedFrame& frame : service.frames())
            if (frame.opcode == 1 && frame.payload.find(R"("details":"Chart Editor")") != std::string::npos &&
                frame.payload.find(R"("state":"My Song Name")") != std::string::npos)
                seen = true;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Gathers the received frames as text, so that a failure prints what was sent instead.
    std::string sent;
    for (const ReceivedFrame& frame : service.frames()) sent += std::to_string(frame.opcode) + ": " + frame.payload + "\n";
    EXPECT_TRUE(seen) << sent;
}

}  // namespace
