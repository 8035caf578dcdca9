// The chart editor's Section tab: its widgets as they open on a section, and
// the section tools (copy and paste, clear, swap, copy last section, duet,
// mirror) on the chart record, clicked or called.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChartEditorFixture.h"
#include "FrameChecks.h"
#include "HealthIcon.h"
#include "Note.h"
#include "Conductor.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/display/BitmapData.h"

namespace {

// 150 BPM: a step is 100 ms and a 16-step section 1600 ms. Sections 0-3 hold
// one note each at 100 ms into the section, in the section's own lane (the
// note of section 2 with a fifth element), and one event 50 ms in. Note
// types are never empty: drawing a section drops an empty type.
constexpr const char* TOOLS_CHART = R"({"song": {
    "song": "Section Tools", "bpm": 150, "speed": 1, "player1": "bf", "player2": "dad", "gfVersion": "gf",
    "notes": [
        {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[100, 0, 0, "t"]]},
        {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[1700, 1, 0, "t"]]},
        {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[3300, 2, 50, "Hurt Note", "five"]]},
        {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[4900, 3, 0, "t"]]}
    ],
    "events": [[50, [["Hey!", "BF", ""]]], [1650, [["Hey!", "GF", ""]]],
               [3250, [["Set GF Speed", "2", "", "dropped"]]], [4850, [["Hey!", "", ""]]]]
}})";

// Helpers around one open editor. The setters write straight into the chart record that the editor
// holds, so a test can give a section exact notes and then run a tool on it. The tools act on the
// shown section, which is why the tests call changeSection before a tool.
class ChartEditorSectionTab : public ChartEditorFixture {
protected:
    // The editor on the tools chart (one empty section appended: 0-4).
    Ref<ChartingState> openTools() { return openEditor(Song::parseJSONshit(TOOLS_CHART)); }

    // Searches the tab menu's members for a FlxUI whose name is "Section" and gives null when
    // there is none, so a test asserts the result before reading the page's positions.
    static Ref<FlxUI> sectionPage(const Ref<ChartingState>& editor) {
        for (const auto& member : editor->UI_box->group->members)
            if (auto page = refCast<FlxUI>(member); page && page->name == "Section") return page;
        return nullptr;
    }
    // Matches the label exactly, case included: "Copy Section" has a capital S but "Swap section"
    // has not. The first match in the page's member order wins.
    static Ref<FlxButton> button(const Ref<FlxUI>& page, const std::string& text) {
        for (const auto& member : page->group->members)
            if (auto found = refCast<FlxButton>(member); found && found->text() == text) return found;
        return nullptr;
    }
    // The unnamed stepper of the page (the copy count).
    static Ref<FlxUINumericStepper> copyCount(const Ref<FlxUI>& page) {
        // An empty name is enough to tell it apart, because the page's other two steppers are
        // named section_length and section_bpm.
        for (const auto& member : page->group->members)
            if (auto found = refCast<FlxUINumericStepper>(member); found && found->name.empty()) return found;
        return nullptr;
    }

    // Move, press and release are each followed by a step of their own, so the press arrives with
    // the pointer already on the widget and the release comes later than the press.
    void clickAt(double x, double y) {
        driver->mouseMove(x, y);
        step();
        driver->mouseButton(0, true);
        step();
        driver->mouseButton(0, false);
        step();
    }
    // Aims at the middle, so the click still lands when a widget's size changes. It reads the
    // position at the time of the call.
    void click(const FlxObject& widget) { clickAt(widget.x + widget.getWidth() / 2, widget.y + widget.getHeight() / 2); }

    // Compact JSON lets one string comparison cover the order of the notes, their element counts
    // and whether a number is written whole.
    static std::string notesText(const Ref<ChartingState>& editor, int section) {
        return Json::stringify(Value(editor->sectionNotesAt(section)));
    }
    static std::string eventsText(const Ref<ChartingState>& editor) { return Json::stringify(Value(editor->events())); }
    // Puts a newly parsed list in place of the old one. The section's other fields, such as its
    // length, stay as they are.
    static void setNotes(const Ref<ChartingState>& editor, int section, const std::string& json) {
        editor->sectionAt(section).asRecord()->set("sectionNotes", Json::parse(json).value);
    }
    static void setEvents(const Ref<ChartingState>& editor, const std::string& json) {
        editor->_song.asRecord()->set("events", Json::parse(json).value);
    }
    // Element 1 of a note is its lane. It is read as a float so that a lane stored as 5 and one
    // stored as 5.0 compare alike; the swap and mirror test checks separately that the lane is
    // whole.
    static std::vector<double> lanes(const Ref<ChartingState>& editor, int section) {
        std::vector<double> found;
        for (const Value& note : *editor->sectionNotesAt(section)) found.push_back(note.at(1).toFloat());
        return found;
    }
};

// Checks the page against a full table: position, range, value, draw order and the steppers' place
// in the typing list. Both statics must be set before the editor opens, since it reads them while
// opening.
TEST_F(ChartEditorSectionTab, WidgetsOpenOnTheShownSection) {
    // The editor reopened on the same song stays on its section.
    ChartingState::lastSong = "editor-fixture";
    ChartingState::curSection = 2;
    auto editor = openEditor(fixtureChart());
    ASSERT_TRUE(editor && ChartingState::curSection == 2);
    auto page = sectionPage(editor);
    ASSERT_TRUE(page);

    // x and y are offsets from the page's corner, not screen positions; the checks subtract the
    // page's own position from the widget's.
    struct StepperCase {
        Ref<FlxUINumericStepper> stepper;
        const char* name;
        double x, y, step, min, max;
        int decimals;
        double value;
    };
    // The copy count is the one stepper here that may go below zero: a negative count copies from
    // a later section, as the test of copyLastSection shows.
    const StepperCase steppers[] = {
        {editor->stepperLength, "section_length", 10, 10, 4, 0, 999, 0, 32},
        {editor->stepperSectionBPM, "section_bpm", 10, 110, 1, 0, 999, 1, 150},
        {copyCount(page), "", 110, 276, 1, -999, 999, 0, 1},
    };
    for (const StepperCase& c : steppers) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.stepper);
        EXPECT_EQ(c.stepper->name, c.name);
        EXPECT_DOUBLE_EQ(c.stepper->x - page->x, c.x);
        EXPECT_DOUBLE_EQ(c.stepper->y - page->y, c.y);
        EXPECT_DOUBLE_EQ(c.stepper->stepSize, c.step);
        EXPECT_DOUBLE_EQ(c.stepper->min, c.min);
        EXPECT_DOUBLE_EQ(c.stepper->max, c.max);
        EXPECT_EQ(c.stepper->decimals, c.decimals);
        EXPECT_DOUBLE_EQ(c.stepper->value(), c.value) << "section 2 changes no tempo: the song clock's BPM";
    }

    // Label and name are held apart because they do not follow from each other: "Must hit section"
    // is named check_mustHit.
    struct BoxCase {
        Ref<FlxUICheckBox> box;
        const char* label;
        const char* name;
        double x, y;
        bool checked;
    };
    const BoxCase boxes[] = {
        {editor->check_mustHitSection, "Must hit section", "check_mustHit", 10, 30, true},
        {editor->check_gfSection, "GF section", "check_gf", 130, 30, true},
        {editor->check_altAnim, "Alt Animation", "check_altAnim", 10, 60, true},
        {editor->check_changeBPM, "Change BPM", "check_changeBPM", 10, 90, false},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.box);
        EXPECT_EQ(c.box->getLabel()->text(), c.label);
        EXPECT_EQ(c.box->name, c.name);
        EXPECT_DOUBLE_EQ(c.box->x - page->x, c.x);
        EXPECT_DOUBLE_EQ(c.box->y - page->y, c.y);
        EXPECT_EQ(c.box->checked(), c.checked);
    }

    // The draw order, buttons by their position.
    std::vector<Ref<FlxSprite>> order = {editor->stepperLength,  editor->stepperSectionBPM, editor->check_mustHitSection,
                                         editor->check_gfSection, editor->check_altAnim,    editor->check_changeBPM};
    // The empty text stands for the copy count, which lies between "Swap section" and "Copy last
    // section" in the draw order. Its 0 is never read, as its position was checked with the
    // steppers.
    const std::pair<const char*, double> buttons[] = {{"Copy Section", 150}, {"Paste Section", 180}, {"Clear", 210},
                                                      {"Swap section", 240}, {"", 0},                {"Copy last section", 270},
                                                      {"Duet Notes", 320},   {"Mirror Notes", 350}};
    for (const auto& [text, y] : buttons) {
        if (!*text) {
            order.push_back(copyCount(page));
            continue;
        }
        auto found = button(page, text);
        ASSERT_TRUE(found) << text;
        EXPECT_DOUBLE_EQ(found->x - page->x, 10) << text;
        EXPECT_DOUBLE_EQ(found->y - page->y, y) << text;
        order.push_back(found);
    }
    // Six widgets and eight table entries make 14 members. This has to be an ASSERT, because the
    // loop after it indexes both lists by the same i.
    ASSERT_EQ(page->group->members.size(), order.size()) << "nothing else on the page";
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(page->group->members[i], order[i]) << "member " << i;

    auto copyLast = button(page, "Copy last section");
    EXPECT_DOUBLE_EQ(copyLast->width, 80);
    EXPECT_DOUBLE_EQ(copyLast->height, 30) << "its hit box follows the scaled graphic";

    // The list may hold steppers from elsewhere, so the test looks up the first of this page's
    // three and expects the other two right behind it. The distance check keeps first[1] and
    // first[2] inside the list.
    const auto& blocking = editor->blockPressWhileTypingOnStepper;
    auto first = std::find(blocking.begin(), blocking.end(), editor->stepperLength);
    ASSERT_TRUE(first != blocking.end() && blocking.end() - first >= 3);
    EXPECT_EQ(first[1], editor->stepperSectionBPM);
    EXPECT_EQ(first[2], copyCount(page));
}

// The counterpart of section 2 in the test above: section 1 of the fixture chart has a tempo of
// its own, so the field shows 100 and not the song clock's 150.
TEST_F(ChartEditorSectionTab, TheTempoFieldShowsASectionsOwnChange) {
    ChartingState::lastSong = "editor-fixture";
    ChartingState::curSection = 1;
    auto editor = openEditor(fixtureChart());
    ASSERT_TRUE(editor && ChartingState::curSection == 1);
    EXPECT_DOUBLE_EQ(editor->stepperSectionBPM->value(), 100);
    EXPECT_DOUBLE_EQ(editor->stepperLength->value(), 16);
    EXPECT_FALSE(editor->check_mustHitSection->checked());
}

TEST_F(ChartEditorSectionTab, CopyAndPasteCarrySectionsOnBySectionsBetween) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    editor->pasteSection();
    EXPECT_EQ(notesText(editor, 0), R"([[100,0,0,"t"]])") << "nothing copied yet: nothing pasted";

    // Section 2 starts at 3200 and ends where section 3 starts, at 4800.
    setEvents(editor, R"([[3200, [["Hey!", "at start", "", "dropped"]]], [4800, [["Hey!", "next start", ""]]],
                         ["no time", []], null, [3250, [["A", "1", "2"], ["B", "", ""]]]])");
    // The third entry has lane -1, which marks it as no note. Copying passes over it, so it
    // appears neither among the copied entries nor in a paste.
    setNotes(editor, 2, R"([[3300, 2, 50, "Hurt Note", "five"], [3400, 6, 0, "t"], [3500, -1, "not a note"]])");
    editor->changeSection(2);
    editor->copySection();
    EXPECT_EQ(editor->sectionToCopy, 2);
    ASSERT_TRUE(editor->notesCopied);
    // An event at 3200 is in and one at 4800 is out: the start of the section counts, its end does
    // not. The entries without a usable time, "no time" and null, are passed over.
    ASSERT_EQ(editor->notesCopied->size(), 4u) << "the two notes and the two event entries inside the section";
    EXPECT_EQ(editor->notesCopied->at(0), editor->sectionNotesAt(2)->at(0)) << "the note list itself";
    // Copied events are kept in the same list as the notes, in the form time, -1, list of events.
    // The lane of -1 tells the two apart when pasting. Each event is cut to its name and two
    // values, so "dropped" is gone.
    EXPECT_EQ(Json::stringify(editor->notesCopied->at(2)), R"([3200,-1,[["Hey!","at start",""]]])");

    // A note changed after the copy is pasted changed; an event is pasted as
    // it was when copied.
    editor->sectionNotesAt(2)->at(1).asArray()->set(2, 75);
    // Follows the first entry to its event list, then to the first event, and overwrites "at
    // start". The paste below still writes "at start", so the copy has its own event list.
    editor->events()->at(0).at(1).at(0).asArray()->set(1, "changed");

    // The expected times below rest on this: 2 sections of 16 steps at 100 ms each shift a paste
    // by 3200 ms.
    ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 100);
    editor->changeSection(4);
    setNotes(editor, 4, "[]");
    editor->pasteSection();
    EXPECT_EQ(notesText(editor, 4), R"([[6500,2,50,"Hurt Note","five"],[6600,6,75,"t"]])")
        << "two 16-step sections on: 3200 ms later, the fifth element kept";
    // Five entries were set, counting "no time" and null, and two are pasted. They are added at
    // the end, at 5 and 6, not sorted in by time: 3200 becomes 6400 and 3250 becomes 6450.
    EXPECT_EQ(editor->events()->size(), 7u);
    EXPECT_EQ(Json::stringify(editor->events()->at(5)), R"([6400,[["Hey!","at start",""]]])");
    EXPECT_EQ(Json::stringify(editor->events()->at(6)), R"([6450,[["A","1","2"],["B","",""]]])");

    // The shown section's length sets the step of the shift.
    editor->sectionAt(4).asRecord()->set("lengthInSteps", 32);
    setNotes(editor, 4, "[]");
    editor->pasteSection();
    EXPECT_EQ(Json::stringify(editor->sectionNotesAt(4)->at(0)), R"([9700,2,50,"Hurt Note","five"])");

    // On the copied section itself every note is doubled in place.
    editor->changeSection(2);
    // With no sections between, the shift is 0. The copies go behind the existing entries at the
    // same times, and the entry with lane -1 is not doubled.
    editor->pasteSection();
    EXPECT_EQ(notesText(editor, 2),
              R"([[3300,2,50,"Hurt Note","five"],[3400,6,75,"t"],[3500,-1,"not a note"],)"
              R"([3300,2,50,"Hurt Note","five"],[3400,6,75,"t"]])");
}

// The events sit on both sides of each border of section 2, which runs from 3200 up to but not
// including 4800. So 3199 and 4800 stay, 3200 and 4799.5 go, and entries without a time are left
// alone.
TEST_F(ChartEditorSectionTab, ClearEmptiesTheSectionAndItsEventsOnly) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    setEvents(editor, R"([[3199, [["Before", "", ""]]], [3200, [["At start", "", ""]]], ["no time", []], null,
                         [4799.5, [["Inside", "", ""]]], [4800, [["Next start", "", ""]]]])");
    editor->changeSection(2);
    editor->clearSection();
    EXPECT_EQ(notesText(editor, 2), "[]");
    EXPECT_EQ(notesText(editor, 1), R"([[1700,1,0,"t"]])");
    EXPECT_EQ(notesText(editor, 3), R"([[4900,3,0,"t"]])");
    EXPECT_EQ(eventsText(editor), R"([[3199,[["Before","",""]]],["no time",[]],null,[4800,[["Next start","",""]]]])");
}

// Swap moves a lane by four to the other side, so 1 becomes 5 and 6 becomes 2. Mirror turns each
// group of four around, so 0 becomes 3 and 5 becomes 6. Each undoes itself when run twice, and
// lane -1 must stay as it is.
TEST_F(ChartEditorSectionTab, SwapAndMirrorMoveEveryLaneAndBackAgain) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    // The tool is held as a pointer to a member function, so both tools run through the same
    // checks.
    struct Case {
        const char* name;
        void (ChartingState::*tool)();
        std::vector<double> once;
    };
    const Case cases[] = {
        {"swap", &ChartingState::swapSection, {4, 5, 6, 7, 0, 1, 2, 3, -1}},
        {"mirror", &ChartingState::mirrorSection, {3, 2, 1, 0, 7, 6, 5, 4, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The times 0 to 8 lie outside section 1, which shows that the tools go by the section's
        // list and not by time. Lane 5.0 is written as a fraction on purpose: the result must
        // still be a whole number.
        setNotes(editor, 1, R"([[0, 0, 0, "t"], [1, 1, 0, "t"], [2, 2, 0, "t"], [3, 3, 0, "t"], [4, 4, 0, "t"],
                              [5, 5.0, 0, "t"], [6, 6, 0, "t"], [7, 7, 0, "t"], [8, -1, "not a note"]])");
        editor->changeSection(1);
        (editor.get()->*c.tool)();
        EXPECT_EQ(lanes(editor, 1), c.once);
        for (const Value& note : *editor->sectionNotesAt(1)) EXPECT_TRUE(note.at(1).isInt()) << "a whole lane";
        (editor.get()->*c.tool)();
        EXPECT_EQ(notesText(editor, 1), R"([[0,0,0,"t"],[1,1,0,"t"],[2,2,0,"t"],[3,3,0,"t"],[4,4,0,"t"],)"
                                        R"([5,5,0,"t"],[6,6,0,"t"],[7,7,0,"t"],[8,-1,"not a note"]])");
    }
}

// The partner has the same time, length and type and a lane four away: 1 gets 5, 6 gets 2.
// Partners are added behind the originals and get none themselves, so two notes become four. A
// fifth element is not carried over.
TEST_F(ChartEditorSectionTab, DuetGivesEveryNoteAPartnerOnTheOtherSide) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    setNotes(editor, 1, R"([[1700, 1, 0, "t"], [1800, 6, 200, "Hurt Note", "five"]])");
    editor->changeSection(1);
    editor->duetSection();
    EXPECT_EQ(notesText(editor, 1),
              R"([[1700,1,0,"t"],[1800,6,200,"Hurt Note","five"],[1700,5,0,"t"],[1800,2,200,"Hurt Note"]])");
}

// The target is the shown section or, if the count is larger, the section with the count's number;
// the source lies count sections before it. Section 1 with count 4 therefore copies section 0 into
// section 4, and 100 becomes 6500. A missing source or target, or a count of 0, changes nothing.
TEST_F(ChartEditorSectionTab, CopyLastSectionCopiesCountSectionsBack) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    // Parsed separately from the editor's chart, so it stays unchanged while the cases alter the
    // editor's own record.
    const Value original = Song::parseJSONshit(TOOLS_CHART);
    const std::string untouchedEvents = Json::stringify(original.get("events"));
    // target is the section expected to receive the notes, which need not be the shown one.
    // addedEvent is null where notes are copied but no event is.
    struct Case {
        const char* name;
        int section;
        int count;
        int targetLength;
        int target;  // -1: nothing changes
        const char* targetNotes;
        const char* addedEvent;
    };
    const Case cases[] = {
        {"one back, a fifth element dropped", 3, 1, 16, 3, R"([[4900,3,0,"t"],[4900,2,50,"Hurt Note"]])",
         R"([4850,[["Set GF Speed","2",""]]])"},
        {"minus one: the next section, shifted back", 1, -1, 16, 1, R"([[1700,1,0,"t"],[1700,2,50,"Hurt Note"]])",
         R"([1650,[["Set GF Speed","2",""]]])"},
        {"more than curSection: section 0, no events", 1, 4, 16, 4, R"([[6500,0,0,"t"]])", nullptr},
        {"a target length of 0 copies in place, each event once", 3, 1, 0, 3,
         R"([[4900,3,0,"t"],[3300,2,50,"Hurt Note"]])", R"([3250,[["Set GF Speed","2",""]]])"},
        {"a target past the chart", 1, 5, 16, -1, nullptr, nullptr},
        {"a source past the chart", 2, -3, 16, -1, nullptr, nullptr},
        {"count 0", 2, 0, 16, -1, nullptr, nullptr},
        {"the highest count", 2, 999, 16, -1, nullptr, nullptr},
        {"the lowest count", 2, -999, 16, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going through text gives a copy that shares nothing with the original, so one case
        // cannot leak into the next.
        editor->_song.asRecord()->set("notes", Json::parse(Json::stringify(original.get("notes"))).value);
        // The original has four sections, so the empty section 4 that opening the editor had added
        // must be added again. The third case needs it as its target, and the cases past the chart
        // count on 4 being the last.
        editor->addSection();
        setEvents(editor, untouchedEvents);
        if (c.target >= 0) editor->sectionAt(c.target).asRecord()->set("lengthInSteps", c.targetLength);
        const std::string notesBefore = Json::stringify(editor->_song.get("notes"));
        editor->changeSection(c.section);
        editor->copyLastSection(c.count);
        // For these cases the whole note list and the whole event list are compared, so a stray
        // change in another section would show as well.
        if (c.target < 0) {
            EXPECT_EQ(Json::stringify(editor->_song.get("notes")), notesBefore);
            EXPECT_EQ(eventsText(editor), untouchedEvents);
            continue;
        }
        EXPECT_EQ(notesText(editor, c.target), c.targetNotes);
        // The chart has four events, and a copied one is added at the end, at index 4. The ASSERT
        // keeps that index from being read when nothing was added.
        ASSERT_EQ(editor->events()->size(), c.addedEvent ? 5u : 4u);
        if (c.addedEvent) EXPECT_EQ(Json::stringify(editor->events()->at(4)), c.addedEvent);
    }
}

// One run through the buttons in which each step works on the result of the one before, so the
// order of the clicks matters.
TEST_F(ChartEditorSectionTab, TheButtonsActWhenClicked) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    // The page's tab is brought to the front first; the check on the next line confirms that index
    // 1 is the Section tab.
    click(*editor->UI_box->tabButtons()[1]);
    ASSERT_EQ(editor->UI_box->selected_tab_id(), "Section");
    auto page = sectionPage(editor);
    ASSERT_TRUE(page);
    const bool ignoring = editor->ignoreWarnings;

    editor->changeSection(0);
    click(*button(page, "Copy Section"));
    editor->changeSection(1);
    click(*button(page, "Paste Section"));
    // The note of section 0 moves on by one section, from 100 to 1700, and keeps lane 0. The
    // clicks after this turn lanes 1 and 0 into 2 and 3, then 6 and 7, and then add the partners 2
    // and 3.
    EXPECT_EQ(notesText(editor, 1), R"([[1700,1,0,"t"],[1700,0,0,"t"]])");
    click(*button(page, "Mirror Notes"));
    EXPECT_EQ(lanes(editor, 1), (std::vector<double>{2, 3}));
    click(*button(page, "Swap section"));
    EXPECT_EQ(lanes(editor, 1), (std::vector<double>{6, 7}));
    click(*button(page, "Duet Notes"));
    EXPECT_EQ(lanes(editor, 1), (std::vector<double>{6, 7, 2, 3}));

    // A count of -2 on section 1 copies section 3 back into it.
    click(*copyCount(page)->button_minus);
    // The count opens at 1, so three clicks are needed to reach -2: 0, -1, -2.
    click(*copyCount(page)->button_minus);
    click(*copyCount(page)->button_minus);
    ASSERT_DOUBLE_EQ(copyCount(page)->value(), -2);
    editor->changeSection(1);
    click(*button(page, "Copy last section"));
    // The last 3 is the lane of section 3's note; the four before it are the lanes that the duet
    // left.
    EXPECT_EQ(lanes(editor, 1), (std::vector<double>{6, 7, 2, 3, 3}));

    click(*button(page, "Clear"));
    EXPECT_EQ(notesText(editor, 1), "[]");
    // A subState here would mean that a question had been opened over the editor.
    EXPECT_FALSE(editor->subState) << "Clear asks nothing, whatever ignoreWarnings says (" << ignoring << ")";
}

// Compares pixels of a drawn frame, because a hit box of the right size does not prove that the
// graphic is drawn at that size.
TEST_F(ChartEditorSectionTab, TheScaledButtonIsDrawnAtItsSize) {
    auto editor = openRenderedEditor(Song::parseJSONshit(TOOLS_CHART));
    ASSERT_TRUE(editor);
    click(*editor->UI_box->tabButtons()[1]);
    step(3);
    Ref<BitmapData> image = frame_checks::capture("RENDER_TEST_PNG_DIR", "ChartEditorSectionTab");
    ASSERT_TRUE(image);
    auto page = sectionPage(editor);
    // "Copy last section" is drawn 30 pixels tall; the others 20.
    auto pixel = [&](const Ref<FlxButton>& b, double dy) {
        // 40 is half the button's width of 80, so the sample lies on its middle column; dy counts
        // down from its top edge.
        return image->getPixel(static_cast<int>(b->x + 40), static_cast<int>(b->y + dy));
    };
    // A plain button ends at 20, so 25 already shows the panel behind it. This colour is what the
    // other samples are compared with.
    const auto panel = pixel(button(page, "Duet Notes"), 25);
    EXPECT_EQ(pixel(button(page, "Mirror Notes"), 25), panel) << "below a plain button lies the panel";
    // At 25 the scaled button must still cover the panel, and at 33 it must have ended, which puts
    // its lower edge between the two.
    EXPECT_NE(pixel(button(page, "Copy last section"), 25), panel);
    EXPECT_EQ(pixel(button(page, "Copy last section"), 33), panel);
}

TEST_F(ChartEditorSectionTab, TheBoxesAndFieldsSetTheShownSection) {
    auto editor = openTools();
    ASSERT_TRUE(editor);
    click(*editor->UI_box->tabButtons()[1]);
    editor->changeSection(1);
    ASSERT_EQ(editor->leftIcon->getCharacter(), "bf");
    // Gives the first drawn note, or null on an empty grid. Drawing the grid again puts a
    // different object there, so comparing two results tells whether a redraw took place.
    auto drawnFirst = [&] { return editor->curRenderedNotes->members.empty() ? nullptr : editor->curRenderedNotes->members[0]; };

    // before is the field's value ahead of the click, redrawn says whether the click must redraw
    // the grid, and leftHead is the left icon expected afterwards.
    struct Case {
        Ref<FlxUICheckBox> box;
        const char* field;
        bool before;
        bool redrawn;
        const char* leftHead;
    };
    // The cases build on each other: section 1 keeps what earlier clicks set. Unticking
    // mustHitSection turns the left icon from bf to dad, and gfSection, clicked last, then turns
    // it to gf.
    const Case cases[] = {
        {editor->check_changeBPM, "changeBPM", false, false, "bf"},
        {editor->check_altAnim, "altAnim", false, false, "bf"},
        {editor->check_mustHitSection, "mustHitSection", true, true, "dad"},
        {editor->check_gfSection, "gfSection", false, true, "gf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto drawn = drawnFirst();
        ASSERT_TRUE(drawn);
        click(*c.box->box);
        EXPECT_EQ(c.box->checked(), !c.before);
        // The old value is passed as the default, so a field that the click failed to write reads
        // as unchanged and the check fails.
        EXPECT_EQ(editor->sectionAt(1).getBool(c.field, c.before), !c.before);
        EXPECT_EQ(drawnFirst() != drawn, c.redrawn) << "the grid drawn again";
        EXPECT_EQ(editor->leftIcon->getCharacter(), c.leftHead);
    }
    EXPECT_EQ(editor->sectionAt(0).getBool("mustHitSection"), true) << "only the shown section changes";

    // The length stepper moves by 4, so 16 becomes 20, and the record must hold it as a whole
    // number.
    click(*editor->stepperLength->button_plus);
    EXPECT_EQ(editor->sectionAt(1).get("lengthInSteps"), Value(20));
    // The section had no tempo of its own, so the field started from the song's 150, and one click
    // down writes 149 into the section.
    click(*editor->stepperSectionBPM->button_minus);
    EXPECT_EQ(editor->sectionAt(1).getFloat("bpm"), 149);
}

}  // namespace
