// Making and changing chart entries in the editor: the Note tab and its
// note-type list, the Events tab and its counter, placing, deleting and
// selecting entries with the mouse, the vortex toggle, the widget events of
// every tab and the refreshes that copy the chart back into the tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "Conductor.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Paths.h"
#include "StrumNote.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

namespace {

// One section of 1600 ms at 150 BPM (100 ms a step), the player's.
constexpr const char* PLAIN_CHART = R"({"song": {
    "song": "Plain", "bpm": 150, "speed": 1, "player1": "bf", "player2": "dad", "gfVersion": "gf",
    "notes": [{"lengthInSteps": 16, "bpm": 150, "mustHitSection": true, "sectionNotes": []}],
    "events": []
}})";

std::string json(const Value& value) { return Json::stringify(value); }

// Shared ground for the tests below: a chart editor held in one field and helpers that read the
// chart, the drawn grid and the tabs through it. Cells are 40 world pixels square. Column 0 is for
// events and column n is lane n - 1; with the plain chart at its opening zoom, row r stands for r
// * 100 ms, so cell (3, 4) is lane 2 at 400 ms.
class ChartEditorEntries : public ChartEditorFixture {
protected:
    // Keeps the opened editor in the shared field as well as returning it. The other helpers read
    // that field, so a test opens an editor before using them and asserts that it is there.
    Ref<ChartingState> openPlain() {
        editor = openEditor(Song::parseJSONshit(PLAIN_CHART));
        return editor;
    }
    // Hands out the chart's own list, not a copy: tests push rows into it or clear it to set up a
    // case, and then call updateGrid where the drawn sprites matter.
    ArrayRef notesOf(int section = 0) const { return editor->sectionAt(section).getArray("sectionNotes"); }

    // A click on the grid cell (column 0 is the event column), or at a world
    // point: the pointer moves there one frame before the press, as a hand
    // would, so the marker stands on it when the press comes.
    void clickWorld(double worldX, double worldY, std::vector<int> modifiers = {}) {
        // The driver takes screen positions, so the camera's scroll is taken off the world point.
        // Modifier keys go down before the pointer moves and come up after the button does, so the
        // editor sees them held through the whole click.
        const auto scroll = FlxG::camera->scroll;
        for (int key : modifiers) driver->keyDown(key);
        driver->mouseMove(worldX - scroll->x, worldY - scroll->y);
        step();
        driver->mouseButton(0, true);
        // Press and release each get a frame of their own; with both in one frame the editor would
        // have no frame in which the button is down.
        step();
        driver->mouseButton(0, false);
        step();
        for (int key : modifiers) driver->keyUp(key);
        step();
    }
    void clickCell(int column, int row, std::vector<int> modifiers = {}) {
        // Aims at the middle of the cell, 20 pixels in from each edge: cell (1, 3) is clicked at
        // (60, 140).
        clickWorld(column * 40 + 20, row * 40 + 20, std::move(modifiers));
    }

    // The drawn sprite of the shown section at that time in that column.
    Ref<Note> drawnAt(double time, int column) const {
        // The time is compared exactly, so callers pass the very number stored in the row. The
        // column comes from rounding x / 40, which absorbs a small offset of the sprite within its
        // cell. Empty slots in the group are skipped.
        for (const auto& note : editor->curRenderedNotes->members)
            if (note && note->strumTime == time && std::lround(note->x / 40) == column) return note;
        return nullptr;
    }

    Ref<FlxUI> page(const std::string& name) const {
        for (const auto& member : editor->UI_box->members())
            if (auto group = refCast<FlxUI>(member); group && group->name == name) return group;
        return nullptr;
    }
    // Finds a button of the Events tab by its exact label, which lets a test press it through
    // onClick without knowing where it lies.
    Ref<FlxButton> eventButton(const std::string& label) const {
        for (const auto& member : page("Events")->members())
            if (auto button = refCast<FlxButton>(member); button && button->text() == label) return button;
        return nullptr;
    }
    static std::vector<std::string> labelsOf(const FlxUIDropDownMenuCustom& list) {
        std::vector<std::string> labels;
        for (const auto& row : list.list) labels.push_back(row->uiLabel()->text());
        return labels;
    }

    // Selects an event entry with these event names (values "a<i>", "b<i>").
    ArrayRef selectEventEntry(double time, const std::vector<std::string>& names) {
        // Builds the shape the chart uses for events: names {"Hey!", "Set GF Speed"} at 400 become
        // [400,[["Hey!","a0","b0"],["Set GF Speed","a1","b1"]]]. The numbered values show which
        // event an edit has reached.
        ArrayRef list = ValueArray::make();
        for (std::size_t i = 0; i < names.size(); ++i)
            list->push(ValueArray::make({names[i], "a" + std::to_string(i), "b" + std::to_string(i)}));
        ArrayRef entry = ValueArray::make({time, list});
        editor->events()->push(entry);
        // The chart and the selection share this one entry, so an edit made through the selection
        // shows up in the chart's events and in the returned reference. The shown index goes back
        // to 0 before the tab is refreshed, since an earlier case may have left it past the end of
        // a shorter list.
        editor->curSelectedNote = entry;
        editor->curEventSelected = 0;
        editor->changeEventSelected();
        editor->updateGrid();
        return entry;
    }

    Ref<ChartingState> editor;
};

TEST_F(ChartEditorEntries, NoteTypeListHasTheBuiltInsThenEachNewCustomScriptOnce) {
    write("mods/custom_notetypes/Spin.lua", "");
    write("mods/custom_notetypes/Hurt Note.lua", "");
    write("mods/custom_notetypes/x.lua/inside.txt", "");
    write("mods/custom_notetypes/notes.txt", "");
    write("mods/Pack/custom_notetypes/Spin.lua", "");
    write("mods/Pack/custom_notetypes/Glow.lua", "");
    const std::vector<std::string> builtIns = {"",        "1. Alt Animation", "2. Hey!",
                                               "3. Hurt Note", "4. GF Sing",     "5. No Animation"};
    struct Case {
        const char* modFolder;
        std::vector<std::string> custom;
    } cases[] = {
        {"", {"6. Spin"}},
        {"Pack", {"6. Spin", "7. Glow"}},
        {"../outside", {"6. Spin"}},  // refused by the path check: counts as missing
        {"Missing", {"6. Spin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modFolder);
        // The mod folder is set before the editor opens because the list is read while the editor
        // is built; each case therefore opens an editor of its own and stops it at the end.
        Paths::currentModDirectory = c.modFolder;
        openPlain();
        ASSERT_TRUE(editor);
        std::vector<std::string> expected = builtIns;
        expected.insert(expected.end(), c.custom.begin(), c.custom.end());
        EXPECT_EQ(labelsOf(*editor->noteTypeDropDown), expected);
        // A row's name is its index as text, the number its label starts with. With Pack there are
        // eight labels, so the last row is named "7".
        EXPECT_EQ(editor->noteTypeDropDown->list.back()->name, std::to_string(expected.size() - 1));
        // The map is keyed by the bare name, without the "6. " of the label. Spin keeps index 6 in
        // all four cases, as custom types follow the six built-ins 0 to 5.
        EXPECT_EQ(editor->noteTypeMap.at("Spin"), 6);
        EXPECT_EQ(editor->noteTypeIntMap.at(0), "");
        EXPECT_EQ(editor->currentType, 0);
        stop();
    }
}

TEST_F(ChartEditorEntries, NoteTabWidgetsFollowTheTempoWhenBuilt) {
    openPlain();
    ASSERT_TRUE(editor);
    const auto& stepper = *editor->stepperSusLength;
    EXPECT_EQ(stepper.name, "note_susLength");
    // At 150 BPM a step lasts 100 ms, so the stepper moves by half a step (50) and reaches up to
    // 32 steps (3200), the length of two sections of this chart.
    EXPECT_DOUBLE_EQ(stepper.stepSize, 50);
    EXPECT_DOUBLE_EQ(stepper.max, 3200);
    EXPECT_DOUBLE_EQ(stepper.min, 0);
    EXPECT_DOUBLE_EQ(stepper.value(), 0);
    EXPECT_EQ(editor->strumTimeInputText->text(), "0");
    EXPECT_DOUBLE_EQ(editor->strumTimeInputText->width, 180);
    auto holds = [](const auto& list, const auto& widget) {
        return std::find(list.begin(), list.end(), widget) != list.end();
    };
    for (const auto& field : {editor->strumTimeInputText, editor->value1InputText, editor->value2InputText})
        EXPECT_TRUE(holds(editor->blockPressWhileTypingOn, field));
    EXPECT_TRUE(holds(editor->blockPressWhileTypingOnStepper, editor->stepperSusLength));
    EXPECT_TRUE(holds(editor->blockPressWhileScrolling, editor->noteTypeDropDown));
    EXPECT_TRUE(holds(editor->blockPressWhileScrolling, editor->eventDropDown));
}

TEST_F(ChartEditorEntries, ChoosingANoteTypeRetypesTheSelectedNoteOnly) {
    openPlain();
    ASSERT_TRUE(editor);
    // Later addNote calls that name no type take this index. The chart stores the bare name, so
    // index 2 gives "Hey!" and not "2. Hey!".
    editor->noteTypeDropDown->onClickItem(2);  // nothing selected: only the next notes' type
    EXPECT_EQ(editor->currentType, 2);
    editor->addNote(300.0, 1);
    EXPECT_EQ(json(notesOf()->at(0)), R"([300,1,0,"Hey!"])");

    // The note just added is still selected, as addNote selects what it makes; that is why
    // choosing from the list now rewrites its fourth element.
    editor->noteTypeDropDown->onClickItem(3);
    EXPECT_EQ(json(notesOf()->at(0)), R"([300,1,0,"Hurt Note"])");
    editor->noteTypeDropDown->onClickItem(0);
    EXPECT_EQ(ChartingState::noteTypeOf(notesOf()->at(0).at(3)), "") << "the default type";
    EXPECT_EQ(editor->currentType, 0);

    selectEventEntry(100, {"Hey!"});
    // Taken after the entry is selected, so the comparison covers the choice from the list and
    // nothing else.
    const std::string before = json(editor->events());
    editor->noteTypeDropDown->onClickItem(4);
    EXPECT_EQ(json(editor->events()), before) << "an event entry has no type";
}

TEST_F(ChartEditorEntries, ClicksOnTheGridPlaceEntriesOfTheTabsChoice) {
    openPlain();
    ASSERT_TRUE(editor);
    editor->eventDropDown->onClickItem(1);
    editor->value1InputText->setText("BF");

    clickCell(0, 2);
    ASSERT_EQ(editor->events()->size(), 1u);
    EXPECT_EQ(json(editor->events()->at(0)), R"([200,[["Hey!","BF",""]]])") << "both values, even an empty one";
    EXPECT_EQ(editor->curSelectedNote, editor->events()->at(0).asArray());
    EXPECT_EQ(editor->selectedEventText->text(), "Selected Event: 1 / 1");
    EXPECT_EQ(editor->strumTimeInputText->text(), "200");

    clickCell(1, 3);
    EXPECT_EQ(json(notesOf()->at(0)), "[300,0,0]") << "a lane-0 note; its empty type is dropped when drawn";
    EXPECT_EQ(editor->curSelectedNote, notesOf()->at(0).asArray());

    struct Case {
        int column, row;
        std::vector<double> lanes;
    } mirrored[] = {{2, 5, {1, 5}}, {7, 6, {6, 2}}, {0, 7, {}}};
    // CONTROL on an empty cell also places a note in the same lane of the other half, four lanes
    // away: column 2 is lane 1 and adds lane 5, column 7 is lane 6 and adds lane 2. The event
    // column has no other half, so a single event is placed there.
    for (const Case& c : mirrored) {
        SCOPED_TRACE(c.column);
        const std::size_t notesBefore = notesOf()->size(), eventsBefore = editor->events()->size();
        clickCell(c.column, c.row, {FlxKey::CONTROL});
        ASSERT_EQ(notesOf()->size(), notesBefore + c.lanes.size());
        for (std::size_t i = 0; i < c.lanes.size(); ++i) {
            EXPECT_EQ(notesOf()->at(notesBefore + i).at(1).asFloat(), c.lanes[i]);
            EXPECT_EQ(notesOf()->at(notesBefore + i).at(0).asFloat(), c.row * 100.0);
        }
        // Of the pair, the note in the clicked lane is added first and stays selected, not its
        // mirror.
        if (!c.lanes.empty()) EXPECT_EQ(editor->curSelectedNote, notesOf()->at(notesBefore).asArray());
        EXPECT_EQ(editor->events()->size(), eventsBefore + (c.lanes.empty() ? 1 : 0));
    }

    // The point lies 413 pixels down a section that is 640 pixels high and 1600 ms long: 413 / 640
    // * 1600 = 1032.5. Snapped to its row it would have been 1000.
    clickWorld(4 * 40 + 20, 10 * 40 + 13, {FlxKey::SHIFT});
    EXPECT_DOUBLE_EQ(notesOf()->at(notesOf()->size() - 1).at(0).asFloat(), 1032.5) << "SHIFT: not snapped";

    // Row 17 is past the section's 16 rows. The count stays at six: one plain click, two mirrored
    // pairs and the SHIFT click.
    clickWorld(4 * 40 + 20, 17 * 40 + 20);
    EXPECT_EQ(notesOf()->size(), 6u) << "the next section's preview is no place to put notes";
    EXPECT_FALSE(editor->dummyArrow->visible);
}

TEST_F(ChartEditorEntries, TimesMapFromTheMarkersRowAtEachZoom) {
    openPlain();
    ASSERT_TRUE(editor);
    struct Case {
        int zoomIndex;
        double msPerCell;
    } cases[] = {{1, 100}, {2, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoomIndex);
        editor->curZoom = c.zoomIndex;
        editor->updateZoom();
        // Emptied so that each zoom starts with no note under the pointer, where a click would
        // delete instead of place, and so that the new note is at index 0.
        notesOf()->items.clear();
        clickCell(3, 4);
        ASSERT_EQ(notesOf()->size(), 1u);
        // The same cell means another time at each zoom: row 4 is 400 ms at 100 ms a cell and 200
        // ms at 50. The lane does not depend on the zoom; column 3 is lane 2 in both.
        EXPECT_DOUBLE_EQ(notesOf()->at(0).at(0).asFloat(), 4 * c.msPerCell);
        EXPECT_EQ(notesOf()->at(0).at(1).asInt(), 2);
    }
    // A given time is taken as it stands, and lands in the shown section.
    editor->addNote(5000.0, 3, 1);
    EXPECT_EQ(json(notesOf()->at(1)), R"([5000,3,0,"Alt Animation"])");
    editor->addNote(60.0, 2, 99);
    EXPECT_TRUE(notesOf()->at(2).at(3).isNull()) << "an index without a name";
}

TEST_F(ChartEditorEntries, HoldsGrowAndShrinkNeverBelowZero) {
    openPlain();
    ASSERT_TRUE(editor);
    editor->addNote(0.0, 1);
    const ArrayRef note = editor->curSelectedNote;
    editor->changeNoteSustain(100);
    EXPECT_DOUBLE_EQ(note->at(2).asFloat(), 100);
    EXPECT_DOUBLE_EQ(editor->stepperSusLength->value(), 100);
    // The amount is added to the hold, not set: 100 - 250 would be -150, and the result is held at
    // 0.
    editor->changeNoteSustain(-250);
    EXPECT_DOUBLE_EQ(note->at(2).asFloat(), 0);
    editor->changeNoteSustain(1e6);
    EXPECT_DOUBLE_EQ(note->at(2).asFloat(), 1e6) << "no upper bound here";
    // NaN must leave the old length alone. Once stored, it would spread through each later sum,
    // and it compares false with any bound.
    editor->changeNoteSustain(std::nan(""));
    EXPECT_DOUBLE_EQ(note->at(2).asFloat(), 1e6);

    selectEventEntry(100, {"Hey!"});
    const std::string before = json(editor->_song);
    editor->changeNoteSustain(100);
    // Setting the value and then sending the change event does what a hand on the stepper would.
    // An event entry has a list where a note has its lane and no hold length, so the chart must
    // stay as it was.
    editor->stepperSusLength->setValue(300);
    editor->getEvent(FlxUINumericStepper::CHANGE_EVENT, editor->stepperSusLength, Value(300), {});
    EXPECT_EQ(json(editor->_song), before);
    EXPECT_DOUBLE_EQ(editor->stepperSusLength->value(), 0) << "back to 0 without a note";
}

TEST_F(ChartEditorEntries, EventsTabListsBuiltInsThenCustomFilesAndLaysOutItsButtons) {
    write("mods/custom_events/readme.txt", "read me");
    write("mods/custom_events/Flash.txt", "Flashes the screen.\nValue 1: colour");
    write("mods/custom_events/notes.lua", "");
    write("mods/custom_events/Hey!.txt", "my own");
    write("mods/Pack/custom_events/Flash.txt", "another flash");
    Paths::currentModDirectory = "Pack";
    openPlain();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->eventStuff.size(), 16u);
    EXPECT_EQ(editor->eventStuff[14], (ChartingState::EventRow{"Flash", "Flashes the screen.\nValue 1: colour"}));
    EXPECT_EQ(editor->eventStuff[15], (ChartingState::EventRow{"Hey!", "my own"})) << "custom rows are not merged";
    const std::vector<std::string> labels = labelsOf(*editor->eventDropDown);
    EXPECT_EQ(labels.front(), "");
    EXPECT_EQ(labels[14], "Flash");
    EXPECT_EQ(editor->eventDropDown->list[15]->name, "15");

    EXPECT_EQ(editor->descText->text(), "");
    EXPECT_EQ(editor->selectedEventText->text(), "Selected Event: None");
    // The description stays empty until a row is chosen, even though the empty event is first in
    // the list; clicking that row is what fills it in.
    editor->eventDropDown->onClickItem(0);
    EXPECT_EQ(editor->descText->text(), "Nothing. Yep, that's right.");
    EXPECT_DOUBLE_EQ(editor->value1InputText->width, 100);

    auto remove = eventButton("-"), add = eventButton("+"), previous = eventButton("<"), next = eventButton(">");
    ASSERT_TRUE(remove && add && previous && next);
    editor->UI_box->set_selected_tab_id("Events");
    step();
    // Expected places are worked out from the neighbouring widget, not from fixed screen
    // positions, so the chain holds wherever the tab box stands: list, remove, add, then a wider
    // gap of 20 before the two stepping buttons.
    EXPECT_DOUBLE_EQ(remove->x - editor->eventDropDown->x, 130) << "a list 120 wide, then 10";
    EXPECT_DOUBLE_EQ(remove->width, remove->height);
    EXPECT_DOUBLE_EQ(add->x, remove->x + remove->width + 10);
    EXPECT_DOUBLE_EQ(previous->x, add->x + add->width + 20);
    EXPECT_DOUBLE_EQ(next->x, previous->x + previous->width + 10);
    for (const auto& button : {remove, add, previous, next}) {
        EXPECT_DOUBLE_EQ(button->width, remove->width);
        EXPECT_DOUBLE_EQ(button->y, editor->eventDropDown->y);
        EXPECT_EQ(button->label->size(), 12);
        EXPECT_DOUBLE_EQ(button->label->x + button->label->fieldWidth() / 2, button->x + button->width / 2)
            << "its label centred over it";
    }
    EXPECT_EQ(remove->color(), 0xFFFF0000u);
    EXPECT_EQ(add->color(), 0xFF008000u);
    EXPECT_DOUBLE_EQ(editor->selectedEventText->x, add->x - 100);
    // The field runs from 100 pixels left of the "+" button's edge to 86 pixels right of the ">"
    // button's edge: -100 + 186 = 86.
    EXPECT_DOUBLE_EQ(editor->selectedEventText->fieldWidth(), next->x - add->x + 186);
    EXPECT_EQ(page("Events")->members().back(), editor->eventDropDown) << "its open list over the rest";
}

// Stepping wraps round at both ends. After a removal the shown index stays if it still fits, else
// it falls back to the new last event: index 2 of three becomes index 1, "2 / 2". Removing the
// single event takes the whole entry out of the chart and clears the selection.
TEST_F(ChartEditorEntries, CounterButtonsStepRemoveAndAddEvents) {
    openPlain();
    ASSERT_TRUE(editor);
    struct Case {
        const char* name;
        int events;
        int shown;
        const char* button;
        const char* counter;
        int left;  // events left in the entry (-1: the entry is gone)
    } cases[] = {
        {"previous from the first", 3, 0, "<", "Selected Event: 3 / 3", 3},
        {"next from the third", 3, 2, ">", "Selected Event: 1 / 3", 3},
        {"remove a single event", 1, 0, "-", "Selected Event: None", -1},
        {"remove the last of three", 3, 2, "-", "Selected Event: 2 / 2", 2},
        {"remove the first of three", 3, 0, "-", "Selected Event: 1 / 2", 2},
        {"add with the first of two shown", 2, 0, "+", "Selected Event: 2 / 3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One entry at a time, so an empty events list afterwards proves that this entry is the
        // one that went.
        editor->events()->items.clear();
        ArrayRef entry = selectEventEntry(400, std::vector<std::string>(static_cast<std::size_t>(c.events), "Hey!"));
        editor->curEventSelected = c.shown;
        editor->changeEventSelected();
        eventButton(c.button)->onClick();
        EXPECT_EQ(editor->selectedEventText->text(), c.counter);
        if (c.left < 0) {
            EXPECT_TRUE(editor->events()->empty());
            EXPECT_FALSE(editor->curSelectedNote);
        } else {
            EXPECT_EQ(entry->at(1).size(), static_cast<std::size_t>(c.left));
        }
    }
    // Reads the entry left by the last row of the table, so the "+" case has to stay last. The new
    // event is appended at index 2 with an empty name and values, while the counter only moves one
    // on, from 1 to 2.
    EXPECT_EQ(json(editor->events()->at(0).at(1).at(2)), R"(["","",""])");

    // With a note selected (or nothing) the buttons change nothing.
    editor->addNote(0.0, 1);
    const std::string before = json(editor->_song);
    for (const char* label : {"-", "+", "<", ">"}) eventButton(label)->onClick();
    EXPECT_EQ(json(editor->_song), before);
    EXPECT_EQ(editor->selectedEventText->text(), "Selected Event: None");
}

TEST_F(ChartEditorEntries, ChoosingAnEventRenamesOnlyTheShownEvent) {
    openPlain();
    ASSERT_TRUE(editor);
    ArrayRef entry = selectEventEntry(400, {"Hey!", "Set GF Speed"});
    // The argument is a step from the shown event, not an index: from 0 it goes to 1, the second
    // event. Its values a1 and b1 must outlive the change of name.
    editor->changeEventSelected(1);
    editor->eventDropDown->onClickItem(11);
    EXPECT_EQ(json(entry), R"([400,[["Hey!","a0","b0"],["Screen Shake","a1","b1"]]])");
    EXPECT_EQ(editor->descText->text(), editor->eventStuff[11][1]);
}

TEST_F(ChartEditorEntries, ClicksOnDrawnEntriesDeleteOrSelectTheEntryTheyStandFor) {
    openPlain();
    ASSERT_TRUE(editor);
    ArrayRef lane5 = ValueArray::make({600, 5, 0});
    ArrayRef lane1 = ValueArray::make({600, 1, 0});
    // The twins hold equal contents, so the checks below can only tell them apart as separate
    // rows, by reference.
    ArrayRef twinA = ValueArray::make({800, 2, 0, "Hurt Note"});
    ArrayRef twinB = ValueArray::make({800, 2, 0, "Hurt Note"});
    for (const ArrayRef& row : {lane5, lane1, twinA, twinB}) notesOf()->push(row);
    editor->updateGrid();

    // Lane 5 is drawn in column 6 as direction 5 - 4 = 1 of the opponent's half. The lane 1 row at
    // the same time has the same noteData, so a click has to go by the half as well as by time and
    // direction.
    Ref<Note> drawn = drawnAt(600, 6);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->noteData, 1);
    EXPECT_FALSE(drawn->mustPress);

    // On a drawn entry CONTROL selects; on an empty cell, as in the placing test, it mirrors. A
    // plain click on a drawn entry deletes it.
    clickCell(6, 6, {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, lane5) << "a three-element note is selected like any other";
    clickCell(6, 6);
    ASSERT_EQ(notesOf()->size(), 3u);
    EXPECT_EQ(notesOf()->indexOf(lane1), 0) << "lane 5 went, not lane 1 at the same time";
    EXPECT_FALSE(editor->curSelectedNote);

    clickCell(3, 8, {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, twinA);
    EXPECT_EQ(editor->noteTypeDropDown->get_selectedLabel(), "3. Hurt Note");
    EXPECT_EQ(editor->strumTimeInputText->text(), "800");
    // Selecting again at the same spot passes over the note already selected, so repeated clicks
    // alternate between the two.
    clickCell(3, 8, {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, twinB) << "the other of two stacked notes";
    clickCell(3, 8, {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, twinA);

    clickCell(3, 8);
    ASSERT_EQ(notesOf()->size(), 2u) << "one click deletes one of two stacked notes";
    EXPECT_EQ(notesOf()->indexOf(twinA), -1) << "the first one, here the selected one";
    EXPECT_FALSE(editor->curSelectedNote);
    EXPECT_EQ(editor->curRenderedNotes->size(), 2);

    // ALT selects, then gives the note the current type.
    ArrayRef plain = ValueArray::make({1200, 0, 0});
    notesOf()->push(plain);
    // A row pushed straight into the chart has no sprite until the grid is rebuilt, and a click on
    // its cell would place a new note instead of finding this one.
    editor->updateGrid();
    editor->currentType = 1;
    clickCell(1, 12, {FlxKey::ALT});
    EXPECT_EQ(editor->curSelectedNote, plain);
    EXPECT_EQ(json(plain), R"([1200,0,0,"Alt Animation"])");

    // Event entries: selecting shows the last event; deleting the selected one clears the counter.
    ArrayRef entry = selectEventEntry(1000, {"Hey!", "Set GF Speed", "Screen Shake"});
    // The helper has already selected the entry with its first event shown; clearing the selection
    // makes the click do the work. Index 2 afterwards then comes from the click, not from the
    // setup.
    editor->curSelectedNote = nullptr;
    clickCell(0, 10, {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, entry);
    EXPECT_EQ(editor->curEventSelected, 2);
    EXPECT_EQ(editor->selectedEventText->text(), "Selected Event: 3 / 3");
    EXPECT_EQ(editor->value1InputText->text(), "a2");
    EXPECT_EQ(editor->eventDropDown->get_selectedLabel(), "Screen Shake");
    clickCell(0, 10);
    EXPECT_TRUE(editor->events()->empty());
    EXPECT_EQ(editor->selectedEventText->text(), "Selected Event: None");
}

TEST_F(ChartEditorEntries, VortexToggleRemovesTheNoteUnderTheReceptorElsePlacesOne) {
    openPlain();
    ASSERT_TRUE(editor);
    // A note drawn just over the strum line's top edge.
    const double time = editor->getStrumTime(editor->strumLine->y + 1, false) + editor->sectionStartTime();
    ArrayRef underReceptor = ValueArray::make({time, 2, 0});
    ArrayRef otherLane = ValueArray::make({time, 6, 0});
    notesOf()->push(otherLane);
    notesOf()->push(underReceptor);
    editor->updateGrid();
    // The search goes by what lies under the strum line in lane 2, not by the time 1234, which is
    // used only when a note is placed. A note was found, so it is removed and none is added.
    editor->doANoteThing(1234, 2, 0);
    ASSERT_EQ(notesOf()->size(), 1u);
    EXPECT_EQ(notesOf()->at(0).asArray(), otherLane) << "same lane within its half, other half: kept";
    // The same lane is free now, so this call places a note at the given time with type index 3.
    editor->doANoteThing(1234, 2, 3);
    EXPECT_EQ(json(notesOf()->at(1)), R"([1234,2,0,"Hurt Note"])");

    editor->undo();  // nothing is ever recorded: nothing happens
    EXPECT_EQ(notesOf()->size(), 2u);
}

TEST_F(ChartEditorEntries, EventNamesAndNotesOfEverySection) {
    const Value two = Json::parse(R"([["Hey!", "", ""], ["Play Animation", "", ""]])").value;
    EXPECT_EQ(ChartingState::getEventName(two), "Hey!, Play Animation");
    EXPECT_EQ(ChartingState::getEventName(Json::parse(R"([["Hey!", "", ""]])").value), "Hey!");

    editor = openEditor(fixtureChart());
    ASSERT_TRUE(editor);
    ArrayRef lists = editor->getNotes();
    ASSERT_EQ(lists->size(), editor->sections()->size());
    // The lists are gathered by reference in section order, so writing through the result changes
    // the chart itself.
    for (std::size_t i = 0; i < lists->size(); ++i)
        EXPECT_EQ(lists->at(i).asArray(), editor->sectionAt(static_cast<int>(i)).getArray("sectionNotes"));
}

TEST_F(ChartEditorEntries, WidgetEventsWriteIntoTheChart) {
    installFixtureSong();
    editor = openEditor(fixtureChart());
    ASSERT_TRUE(editor);
    RecordRef section = editor->sectionAt(0).asRecord();
    // A new check box is made for each event, so the editor can know it only by its label. The
    // steppers below are likewise known by name.
    auto box = [&](const std::string& label, bool checked) {
        auto made = makeRef<FlxUICheckBox>(0, 0, "", "", label);
        made->setChecked(checked);
        editor->getEvent(FlxUICheckBox::CLICK_EVENT, made, Value(checked), {});
    };
    const std::string untouched = json(editor->_song);
    box("Something else", true);
    EXPECT_EQ(json(editor->_song), untouched) << "a label that matches nothing";

    box("Alt Animation", true);
    box("Change BPM", true);
    box("GF section", true);
    EXPECT_TRUE(section->get("altAnim").asBool());
    EXPECT_TRUE(section->get("changeBPM").asBool());
    EXPECT_TRUE(section->get("gfSection").asBool());
    EXPECT_EQ(editor->leftIcon->getCharacter(), "gf");
    box("Must hit section", false);
    EXPECT_FALSE(section->get("mustHitSection").asBool());

    auto stepper = [&](const std::string& name, double value) {
        // The wide range and two decimals let a value such as 24.7 through unchanged, so the cut
        // to 24 is made by the editor and not by the widget.
        auto made = makeRef<FlxUINumericStepper>(0, 0, 1, 0, -1e9, 1e9, 2);
        made->name = name;
        made->setValue(value);
        editor->getEvent(FlxUINumericStepper::CHANGE_EVENT, made, Value(value), {});
        return made;
    };
    stepper("section_length", 24.7);
    EXPECT_EQ(json(section->get("lengthInSteps")), "24");
    stepper("song_speed", 2.5);
    EXPECT_DOUBLE_EQ(editor->_song.getFloat("speed"), 2.5);
    stepper("song_bpm", 120);
    EXPECT_DOUBLE_EQ(editor->tempBpm, 120);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 120) << "the clock at once";
    // No frame has run since the event, which is why the chart still holds 150 while the clock
    // already runs at 120.
    EXPECT_DOUBLE_EQ(editor->_song.getFloat("bpm"), 150) << "the chart follows in the next frame";
    stepper("section_bpm", 90);
    EXPECT_DOUBLE_EQ(section->get("bpm").asFloat(), 90);
    EXPECT_DOUBLE_EQ(stepper("note_susLength", 300)->value(), 0) << "nothing selected";
    editor->addNote(0.0, 1);
    stepper("note_susLength", 300);
    EXPECT_DOUBLE_EQ(editor->curSelectedNote->at(2).asFloat(), 300);
    ASSERT_TRUE(music() && editor->vocals);
    stepper("inst_volume", 0.5);
    stepper("voices_volume", 0.25);
    EXPECT_DOUBLE_EQ(music()->volume(), 0.5);
    EXPECT_DOUBLE_EQ(editor->vocals->volume(), 0.25);

    auto type = [&](const Ref<FlxUIInputText>& field, const std::string& text) {
        field->setText(text);
        editor->getEvent(FlxUIInputText::CHANGE_EVENT, field, Value(text), {});
    };
    // Text fields are told apart by being the editor's own widget, with no name or label, so the
    // new field has to be stored in the editor before its event is sent.
    editor->noteSplashesInputText = makeRef<FlxUIInputText>();
    editor->curSelectedNote = nullptr;
    type(editor->noteSplashesInputText, "pinkSplashes");
    EXPECT_EQ(editor->_song.getString("splashSkin"), "pinkSplashes");
    const std::string unselected = json(editor->_song);
    for (const auto& field : {editor->value1InputText, editor->value2InputText, editor->strumTimeInputText})
        type(field, "77");
    EXPECT_EQ(json(editor->_song), unselected) << "nothing selected";

    editor->addNote(0.0, 1);
    ArrayRef note = editor->curSelectedNote;
    type(editor->value1InputText, "x");
    EXPECT_EQ(json(note), "[0,1,0]") << "a note has no values";
    // The leading number counts and the rest is dropped, so "12.5ms" is 12.5. Text without a
    // number gives 0, and so does "1e999", which is too large for a double and must not reach the
    // chart as infinity.
    struct TimeCase {
        const char* text;
        double time;
    } times[] = {{"250", 250}, {"12.5ms", 12.5}, {"abc", 0}, {"", 0}, {"1e999", 0}};
    for (const TimeCase& c : times) {
        type(editor->strumTimeInputText, c.text);
        EXPECT_DOUBLE_EQ(note->at(0).asFloat(), c.time) << c.text;
    }

    ArrayRef entry = selectEventEntry(500, {"Hey!", "Hey!"});
    editor->changeEventSelected(1);
    type(editor->value1InputText, "GF");
    type(editor->value2InputText, "1.5");
    EXPECT_EQ(json(entry), R"([500,[["Hey!","a0","b0"],["Hey!","GF","1.5"]]])");
    // The entry has two events, so index 5 points at none; the typed text must be dropped without
    // growing the list or touching a neighbour.
    editor->curEventSelected = 5;
    type(editor->value1InputText, "lost");
    EXPECT_EQ(json(entry), R"([500,[["Hey!","a0","b0"],["Hey!","GF","1.5"]]])") << "outside its list";
}

TEST_F(ChartEditorEntries, RefreshesCopyTheSelectionAndTheSectionIntoTheTabs) {
    openPlain();
    ASSERT_TRUE(editor);
    editor->currentType = 4;
    editor->noteTypeDropDown->set_selectedLabel("4. GF Sing");
    struct Case {
        Value type;
        int currentType;
        const char* label;
    } cases[] = {
        {Value(), 4, "4. GF Sing"},
        {Value(""), 4, "4. GF Sing"},
        {Value("Hurt Note"), 3, "3. Hurt Note"},
        {Value("Absent Script"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(json(c.type));
        editor->curSelectedNote = ValueArray::make({1714.2857142857142, 3, 250});
        if (!c.type.isNull()) editor->curSelectedNote->push(c.type);
        editor->updateNoteUI();
        EXPECT_EQ(editor->currentType, c.currentType);
        EXPECT_EQ(editor->noteTypeDropDown->get_selectedLabel(), c.label);
        EXPECT_DOUBLE_EQ(editor->stepperSusLength->value(), 250);
        // Compared exactly, not nearly: the time field is parsed back into the note when edited,
        // so a rounded text would shift the note.
        EXPECT_EQ(Std::parseFloat(editor->strumTimeInputText->text()), 1714.2857142857142) << "reads back";
    }
    editor->addNote(0.0, 0);
    EXPECT_EQ(json(notesOf()->at(notesOf()->size() - 1)), "[0,0,0]") << "after an unknown type: default notes";

    // The Section tab's widgets, where they exist.
    editor->check_altAnim = makeRef<FlxUICheckBox>(0, 0, "", "", "Alt Animation");
    // Starts from the opposite of what the section says, ticked here and a length of 0 below, so
    // the checks fail if the refresh does not write to the widgets. The expected 16 is the plain
    // chart's lengthInSteps.
    editor->check_altAnim->setChecked(true);
    editor->stepperLength = makeRef<FlxUINumericStepper>(0, 0, 4, 0, 0, 999);
    editor->updateSectionUI();
    EXPECT_FALSE(editor->check_altAnim->checked()) << "a section without altAnim";
    EXPECT_DOUBLE_EQ(editor->stepperLength->value(), 16);
}

}  // namespace
