// Making and changing single chart entries: the mouse on the grid places,
// deletes and selects notes and event entries; the vortex keys toggle a note
// at the strum line; the hold keys lengthen and shorten the selected note.
#include <cmath>

#include "Conductor.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Note.h"
#include "StrumNote.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"

namespace {

// This has to give the same time as the drawing code does, since entries are found again by
// comparing it with the sprite's strumTime.
double timeOf(const Value& entry) { return entry.at(0).isNumber() ? entry.at(0).asFloat() : 0; }

bool held(int key) { return FlxG::keys && FlxG::keys->pressed(key); }

}  // namespace

// Covers the shown section alone, not the preview below it, and includes the event column. Points
// exactly on an edge count as outside.
bool ChartingState::inGridArea(double x, double y) const {
    if (!gridBG) return false;
    const double bottom = gridBG->y + GRID_SIZE * sectionSpanSteps(sectionAt(curSection)) * currentZoom();
    return x > gridBG->x && x < gridBG->x + gridBG->width && y > gridBG->y && y < bottom;
}

void ChartingState::handleGridMouse() {
    if (!FlxG::mouse || !gridBG) return;
    // The grid is drawn on the main camera: the mouse's world position there.
    const double mouseX = FlxG::mouse->x;
    const double mouseY = FlxG::mouse->y;
    const bool inside = inGridArea(mouseX, mouseY);

    if (FlxG::mouse->justPressed()) {
        // Drawn entries are tested first, so a click on one never also places a new note beneath
        // it. Event markers are in the same group and react alike.
        if (curRenderedNotes && FlxG::mouse->overlaps(curRenderedNotes)) {
            // Deleting or selecting rebuilds the group: walk a copy and skip
            // what is no longer drawn, so a click acts on the first entry.
            for (const Ref<Note>& note : curRenderedNotes->members.snapshot()) {
                if (!note || !note->exists || !note->alive || !curRenderedNotes->members.contains(note)) continue;
                if (FlxG::mouse->overlaps(note)) clickDrawnEntry(note);
            }
        } else if (inside) {
            addNote();
        }
    }

    if (!dummyArrow) return;
    dummyArrow->visible = inside;
    if (!inside) return;
    // Both axes snap to the cell under the mouse; holding Shift frees the y only, for notes
    // between the steps.
    dummyArrow->x = std::floor(mouseX / GRID_SIZE) * GRID_SIZE;
    dummyArrow->y = held(FlxKey::SHIFT) ? mouseY : std::floor(mouseY / GRID_SIZE) * GRID_SIZE;
}

// Control selects, Alt selects and applies the current type, and a plain click deletes.
void ChartingState::clickDrawnEntry(const Ref<Note>& note) {
    if (held(FlxKey::CONTROL)) {
        selectNote(note);
    } else if (held(FlxKey::ALT)) {
        selectNote(note);
        // The selection can be an event entry, which has no type item, so it is left alone.
        if (curSelectedNote && isNoteEntry(Value(curSelectedNote))) {
            auto found = noteTypeIntMap.find(currentType);
            // A type without a name is written as null, and the rebuild that follows removes that
            // item from the row.
            curSelectedNote->set(3, found == noteTypeIntMap.end() ? Value() : Value(found->second));
            updateGrid();
        }
    } else {
        deleteNote(note);
    }
}

// Without arguments the time comes from dummyArrow and the lane from the mouse; each argument
// given replaces its own value, as doANoteThing() does with all three. A lane of -1 makes an event
// instead of a note.
void ChartingState::addNote(std::optional<double> time, std::optional<int> lane, std::optional<int> type) {
    // One section's height maps onto 16 steps whatever its length.
    double noteTime = getStrumTime(dummyArrow ? dummyArrow->y : 0, false) + sectionStartTime();
    // Taking off one cell makes the event column lane -1: half a cell from the left floors to -1,
    // and 3.5 cells gives lane 2.
    int noteLane = FlxG::mouse ? toInt32(std::floor((FlxG::mouse->x - GRID_SIZE) / GRID_SIZE)) : -1;
    int noteType = currentType;
    if (time) noteTime = *time;
    if (lane) noteLane = *lane;
    if (type) noteType = *type;

    if (noteLane > -1) {
        ArrayRef notes = sectionAt(curSection).getArray("sectionNotes");
        if (!notes) return;
        auto found = noteTypeIntMap.find(noteType);
        const Value typeName = found == noteTypeIntMap.end() ? Value() : Value(found->second);
        // The chart and curSelectedNote refer to the same row, so later changes to the selection,
        // such as its hold length, change the chart directly.
        curSelectedNote = ValueArray::make({Value(noteTime), Value(noteLane), Value(0), typeName});
        notes->push(Value(curSelectedNote));
        // With Control held the same note is also placed on the other side: lane 1 adds 5, and
        // lane 6 adds 2. The first note stays selected.
        if (held(FlxKey::CONTROL))
            notes->push(Value(ValueArray::make({Value(noteTime), Value((noteLane + 4) % 8), Value(0), typeName})));
    } else {
        ArrayRef list = events();
        // A chart without an event list gets one now, stored in the chart before the entry is
        // pushed.
        if (!list) {
            RecordRef chart = _song.asRecord();
            if (!chart) return;
            list = ValueArray::make();
            chart->set("events", Value(list));
        }
        std::string name;
        // An id that is not a number counts as row 0, and a row outside the list leaves the name
        // empty.
        const int row = eventDropDown ? Std::parseInt(eventDropDown->get_selectedId()).value_or(0) : 0;
        if (row >= 0 && static_cast<std::size_t>(row) < eventStuff.size())
            name = eventStuff[static_cast<std::size_t>(row)][0];
        const std::string value1 = value1InputText ? value1InputText->text() : std::string();
        const std::string value2 = value2InputText ? value2InputText->text() : std::string();
        ArrayRef event = ValueArray::make({Value(name), Value(value1), Value(value2)});
        // An event entry is a time followed by a list of [name, value 1, value 2] triples, so
        // several events can share one time.
        curSelectedNote = ValueArray::make({Value(noteTime), Value(ValueArray::make({Value(event)}))});
        list->push(Value(curSelectedNote));
        curEventSelected = 0;
        changeEventSelected();
    }

    if (strumTimeInputText) strumTimeInputText->setText(timeText(curSelectedNote->at(0)));
    updateGrid();
    updateNoteUI();
}

// Undoes the split made in updateGrid(). With mustHit true, a note with noteData 2 and mustPress
// false came from lane 6.
int ChartingState::chartLaneOf(const Note& note) const {
    const bool mustHit = sectionAt(curSection).getBool("mustHitSection", true);
    return note.mustPress != mustHit ? note.noteData + 4 : note.noteData;
}

// A sprite holds no link to its row, so the row is found by time and lane. The times compare
// exactly because the sprite's time was taken from the row. Only the first match goes, so of two
// stacked notes one remains.
void ChartingState::deleteNote(const Ref<Note>& note) {
    if (!note) return;
    if (note->noteData > -1) {
        const int lane = chartLaneOf(*note);
        if (ArrayRef notes = sectionAt(curSection).getArray("sectionNotes")) {
            for (std::size_t i = 0; i < notes->size(); ++i) {
                const Value entry = notes->at(i);
                if (!isNoteEntry(entry) || timeOf(entry) != note->strumTime || entry.at(1).toInt() != lane) continue;
                // The selection is dropped along with its row, otherwise later edits would go to a
                // row the chart no longer holds.
                if (entry.asArray() == curSelectedNote) curSelectedNote = nullptr;
                notes->items.erase(notes->items.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    } else if (ArrayRef list = events()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Value entry = list->at(i);
            if (!entry.isArray() || isNoteEntry(entry) || timeOf(entry) != note->strumTime) continue;
            const bool wasSelected = entry.asArray() == curSelectedNote;
            if (wasSelected) curSelectedNote = nullptr;
            list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
            // Called after the erase, when both the selection and the list are already up to date.
            if (wasSelected) changeEventSelected();
            break;
        }
    }
    updateGrid();
}

void ChartingState::selectNote(const Ref<Note>& note) {
    if (!note) return;
    if (note->noteData > -1) {
        const int lane = chartLaneOf(*note);
        if (ArrayRef notes = sectionAt(curSection).getArray("sectionNotes")) {
            for (const Value& entry : *notes) {
                ArrayRef row = entry.asArray();
                // The row already selected is passed over, so clicking again on two stacked notes
                // moves the selection to the other one.
                if (!row || row == curSelectedNote || row->size() <= 2 || !isNoteEntry(entry)) continue;
                if (timeOf(entry) != note->strumTime || entry.at(1).toInt() != lane) continue;
                curSelectedNote = row;
                break;
            }
        }
    } else if (ArrayRef list = events()) {
        for (const Value& entry : *list) {
            ArrayRef row = entry.asArray();
            if (!row || row == curSelectedNote || isNoteEntry(entry) || timeOf(entry) != note->strumTime) continue;
            curSelectedNote = row;
            // Picks the last event of the entry: 3 events give index 2, and an empty list gives
            // -1.
            curEventSelected = static_cast<int>(std::min<std::size_t>(row->at(1).size(), INT32_MAX)) - 1;
            changeEventSelected();
            break;
        }
    }
    updateGrid();
    updateNoteUI();
}

// Works as a toggle: a note of this lane under the receptor is deleted, and only if none was found
// is a new one added.
void ChartingState::doANoteThing(double time, int lane, int type) {
    bool deleted = false;
    Ref<StrumNote> receptor;
    if (strumLineNotes && lane >= 0 && lane < strumLineNotes->size())
        receptor = strumLineNotes->members[static_cast<std::size_t>(lane)];
    if (receptor && curRenderedNotes && strumLine && receptor->overlaps(curRenderedNotes)) {
        const double pointX = receptor->x + 1;
        const double pointY = strumLine->y + 1;
        for (const Ref<Note>& note : curRenderedNotes->members.snapshot()) {
            if (deleted) break;
            if (!note || !note->exists || !note->alive || !curRenderedNotes->members.contains(note)) continue;
            // The probe is one pixel inside the receptor's left edge and the strum line, so a note
            // must really cover that spot. Comparing the arrow as well rules out event markers,
            // whose noteData is -1.
            if (!note->overlapsPoint(pointX, pointY) || note->noteData != lane % 4) continue;
            deleteNote(note);
            deleted = true;
        }
    }
    if (!deleted) addNote(time, lane, type);
}

void ChartingState::undo() {
    if (undos && !undos->empty()) undos->items.pop_back();
}

void ChartingState::changeNoteSustain(double amount) {
    // Events have no hold length, and an infinite or NaN amount would spoil the stored one, so
    // both leave the row unchanged.
    if (curSelectedNote && isNoteEntry(Value(curSelectedNote)) && std::isfinite(amount)) {
        const Value& hold = curSelectedNote->at(2);
        double length = (hold.isNumber() ? hold.asFloat() : 0) + amount;
        // Shortening stops at 0: a hold of 100 changed by -150 becomes 0, not -50.
        if (!(length > 0)) length = 0;
        curSelectedNote->set(2, Value(length));
    }
    updateNoteUI();
    updateGrid();
}
