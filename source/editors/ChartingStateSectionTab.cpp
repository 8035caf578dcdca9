// The Section tab: the shown section's settings and the section tools.
//
// The check boxes and the two named steppers have no actions of their own:
// getEvent finds them by label and by name, and updateSectionUI sets them
// back when the editor moves to another section. The tools act at once,
// without a question and without an undo step.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Conductor.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "editors/ChartingState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/ui/FlxButton.h"

namespace {

constexpr double kCheckLabelWidth = 100;

// An entry without a numeric time counts as 0, so a tool can still add its shift to it.
double timeOf(const Value& entry) { return entry.at(0).isNumber() ? entry.at(0).asFloat() : 0; }

// Whether a chart entry has a time in [start, end); an entry without a time
// lies in no section.
bool liesIn(const Value& entry, double start, double end) {
    if (!entry.at(0).isNumber()) return false;
    const double time = entry.at(0).asFloat();
    // The end is excluded, so an entry on a border belongs to just one section: with sections at
    // 2000 and 4000, time 4000 lies in the second.
    return start <= time && time < end;
}

// A new list of copies of the events of an event entry's list: each the
// event's first three elements.
ArrayRef copiesOfEvents(const Value& eventList) {
    // Fresh arrays are made so that editing a pasted event changes neither its source nor another
    // paste. A value that is no list gives an empty list, and elements that are no arrays are
    // dropped.
    ArrayRef copies = ValueArray::make();
    const std::size_t count = eventList.isArray() ? eventList.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Value& event = eventList.at(i);
        if (event.isArray()) copies->push(Value(ValueArray::make({event.at(0), event.at(1), event.at(2)})));
    }
    return copies;
}

// A lane the tools computed, stored as a whole number when it is one.
Value laneValue(double lane) {
    // The limit keeps the value within what a 32-bit integer holds. NaN and infinity fail one of
    // the two tests and stay as they are, as does a lane like 2.5.
    if (lane == std::floor(lane) && std::abs(lane) <= 1e9) return Value(toInt32(lane));
    return Value(lane);
}

// Steps to shift by, as the integer product of a count and a length (64-bit:
// the counts come from a stepper and the lengths from the chart).
double shiftFor(std::int64_t sections, std::int64_t lengthInSteps) {
    // A negative section count gives a negative shift, which moves entries earlier. Two sections
    // of 16 steps at a `stepCrochet` of 125 give 32 * 125 = 4000 ms.
    return Conductor::stepCrochet * static_cast<double>(sections * lengthInSteps);
}

}  // namespace

// Sets each widget from the current section once, as it is built. A section without a length shows
// 16.
void ChartingState::addSectionUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Section";

    const Value shown = sectionAt(curSection);

    stepperLength = makeRef<FlxUINumericStepper>(10, 10, 4, shown.getInt("lengthInSteps", 16), 0, 999, 0);
    stepperLength->name = "section_length";

    // `field` is the key in the section's record and `name` the widget's own; the two differ for
    // most boxes, so they are passed separately.
    auto checkBox = [&](double x, double y, const char* label, const char* name, const char* field) {
        auto box = makeRef<FlxUICheckBox>(x, y, "", "", label, kCheckLabelWidth);
        box->name = name;
        box->setChecked(shown.getBool(field));
        return box;
    };
    check_mustHitSection = checkBox(10, 30, "Must hit section", "check_mustHit", "mustHitSection");
    check_gfSection = checkBox(130, 30, "GF section", "check_gf", "gfSection");
    check_altAnim = checkBox(10, 60, "Alt Animation", "check_altAnim", "altAnim");
    check_changeBPM = checkBox(10, 90, "Change BPM", "check_changeBPM", "changeBPM");

    // The section's own tempo counts only when it is marked as a change. Otherwise the tempo the
    // clock runs at is shown.
    const double sectionBpm = shown.getBool("changeBPM") ? shown.getFloat("bpm") : Conductor::bpm;
    stepperSectionBPM = makeRef<FlxUINumericStepper>(10, 110, 1, sectionBpm, 0, 999, 1);
    stepperSectionBPM->name = "section_bpm";

    auto copyButton = makeRef<FlxButton>(10, 150, "Copy Section", [this] { copySection(); });
    auto pasteButton = makeRef<FlxButton>(10, 180, "Paste Section", [this] { pasteSection(); });
    auto clearButton = makeRef<FlxButton>(10, 210, "Clear", [this] { clearSection(); });
    auto swapButton = makeRef<FlxButton>(10, 240, "Swap section", [this] { swapSection(); });
    // Negative counts are allowed: `copyLastSection` then takes its source from a later section.
    auto copyCount = makeRef<FlxUINumericStepper>(110, 276, 1, 1, -999, 999, 0);
    // The stepper is a local, so the button's action gets a weak handle to it. The value is read
    // at the click, not now, and a stepper that no longer exists makes the click do nothing.
    auto copyLastButton = makeRef<FlxButton>(10, 270, "Copy last section",
                                             [this, count = WeakRef<FlxUINumericStepper>(copyCount)] {
                                                 if (Ref<FlxUINumericStepper> stepper = count.lock())
                                                     copyLastSection(toInt32(stepper->value()));
                                             });
    copyLastButton->setGraphicSize(80, 30);
    // Brings the clickable area into line with the 80 by 30 graphic set above.
    copyLastButton->updateHitbox();
    auto duetButton = makeRef<FlxButton>(10, 320, "Duet Notes", [this] { duetSection(); });
    auto mirrorButton = makeRef<FlxButton>(10, 350, "Mirror Notes", [this] { mirrorSection(); });

    page->add(stepperLength);
    page->add(stepperSectionBPM);
    page->add(check_mustHitSection);
    page->add(check_gfSection);
    page->add(check_altAnim);
    page->add(check_changeBPM);
    page->add(copyButton);
    page->add(pasteButton);
    page->add(clearButton);
    page->add(swapButton);
    page->add(copyCount);
    page->add(copyLastButton);
    page->add(duetButton);
    page->add(mirrorButton);

    blockPressWhileTypingOnStepper.push_back(stepperLength);
    blockPressWhileTypingOnStepper.push_back(stepperSectionBPM);
    blockPressWhileTypingOnStepper.push_back(copyCount);

    UI_box->addGroup(page);
}

// Returns the section's own list, so pushing to it changes the chart. Callers test for null before
// they read it, and create the list first when they want to add notes.
ArrayRef ChartingState::sectionNotesAt(int index) const { return sectionAt(index).getArray("sectionNotes"); }

// Replaces the clipboard with the notes of the current section and the events within its time
// span. Times are kept as they are in the chart; `sectionToCopy` records where they came from, and
// `pasteSection` works out the shift from it.
void ChartingState::copySection() {
    notesCopied = ValueArray::make();
    sectionToCopy = curSection;
    if (ArrayRef notes = sectionNotesAt(curSection)) {
        const std::size_t count = notes->size();
        for (std::size_t i = 0; i < count; ++i)
            if (isNoteEntry(notes->at(i))) notesCopied->push(notes->at(i));
    }
    const double start = sectionStartTime(0);
    const double end = sectionStartTime(1);
    if (ArrayRef list = events()) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& entry = list->at(i);
            // An event entry is stored with -1 where a note has its lane, so its list moves from
            // element 1 to element 2: [2500, [...]] becomes [2500, -1, [...]].
            if (liesIn(entry, start, end))
                notesCopied->push(Value(ValueArray::make({entry.at(0), -1, Value(copiesOfEvents(entry.at(1)))})));
        }
    }
}

// Adds the clipboard to the current section and keeps what is already there. The shift is the
// distance in sections times this section's length: copied from section 2 and pasted into 5, with
// 16 steps and a `stepCrochet` of 125, it is 3 * 16 * 125 = 6000, so a note at 4100 lands at
// 10100.
void ChartingState::pasteSection() {
    if (!notesCopied || notesCopied->empty()) return;
    const RecordRef section = sectionAt(curSection).asRecord();
    if (!section) return;
    // A section may have no note list yet. It gets one here, before `notes` is fetched, so the
    // pushes below have somewhere to go.
    if (!sectionNotesAt(curSection)) section->set("sectionNotes", ValueArray::make());
    ArrayRef notes = sectionNotesAt(curSection);
    const double shift = shiftFor(static_cast<std::int64_t>(curSection) - sectionToCopy,
                                  Value(section).getInt("lengthInSteps"));

    const std::size_t count = notesCopied->size();
    for (std::size_t i = 0; i < count; ++i) {
        const Value& copied = notesCopied->at(i);
        const double newTime = timeOf(copied) + shift;
        // The clipboard's event entries carry -1 where a note has its lane.
        if (!isNoteEntry(copied)) {
            if (!_song.isRecord()) continue;
            // Events belong to the song, not to a section, so a missing list is created in
            // `_song`. The copied list sits at element 2 in the clipboard and goes back to element
            // 1 here.
            if (!events()) _song.asRecord()->set("events", ValueArray::make());
            events()->push(Value(ValueArray::make({newTime, Value(copiesOfEvents(copied.at(2)))})));
            continue;
        }
        // A new entry is built for each paste, so the same clipboard can be pasted several times
        // without the results sharing notes. A fifth element is carried over only when there is
        // one.
        ArrayRef note = ValueArray::make({newTime, copied.at(1), copied.at(2), copied.at(3)});
        if (!copied.at(4).isNull()) note->push(copied.at(4));
        notes->push(Value(note));
    }
    updateGrid();
}

// Gives the section a new empty note list and removes the events in its time span from the song's
// list.
void ChartingState::clearSection() {
    if (RecordRef section = sectionAt(curSection).asRecord()) section->set("sectionNotes", ValueArray::make());
    const double start = sectionStartTime(0);
    const double end = sectionStartTime(1);
    if (ArrayRef list = events()) {
        // Runs from the end, because erasing moves all later entries down by one; going forward
        // would skip the entry after each one removed. The decrement sits in the condition since
        // `i` is unsigned and can't go below zero.
        for (std::size_t i = list->size(); i-- > 0;) {
            if (liesIn(list->at(i), start, end)) list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    updateGrid();
    updateNoteUI();
}

// Moves each note to the same lane on the other side by adding 4 modulo 8: lane 2 becomes 6, and 6
// becomes 10, which wraps to 2. A second swap therefore restores lanes 0 to 7. Event entries and
// lanes that are not finite are left alone.
void ChartingState::swapSection() {
    if (ArrayRef notes = sectionNotesAt(curSection)) {
        const std::size_t count = notes->size();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& note = notes->at(i);
            if (!isNoteEntry(note) || !std::isfinite(note.at(1).asFloat())) continue;
            note.asArray()->set(1, laneValue(std::fmod(note.at(1).asFloat() + 4, 8)));
        }
    }
    updateGrid();
}

// Copies the section `count` before the target into the target, adding to its notes. The target is
// at least `count`, so that a source exists: in section 1 with a count of 3, section 0 is copied
// to section 3. A count of -1 in section 4 takes section 5 and shifts its notes earlier.
void ChartingState::copyLastSection(int count) {
    if (count == 0) return;
    const int target = std::max(curSection, count);
    // Computed as 64-bit because subtracting a negative count adds to the target and could pass
    // the range of `int`. The test below then rejects it before the cast.
    const long long source = static_cast<long long>(target) - count;
    // A section outside the chart has nothing to copy or nowhere to take it.
    if (source < 0 || source > INT32_MAX) return;
    const Value sourceSection = sectionAt(static_cast<int>(source));
    const RecordRef targetSection = sectionAt(target).asRecord();
    if (!sourceSection.isRecord() || !targetSection) return;
    if (!sectionNotesAt(target)) targetSection->set("sectionNotes", ValueArray::make());
    ArrayRef targetNotes = sectionNotesAt(target);
    ArrayRef sourceNotes = sourceSection.getArray("sectionNotes");
    // Uses the target's length, not the source's: a count of 2 with 16 steps and a `stepCrochet`
    // of 125 shifts by 4000 ms.
    const double shift = shiftFor(count, Value(targetSection).getInt("lengthInSteps"));

    if (sourceNotes) {
        const std::size_t noteCount = sourceNotes->size();
        for (std::size_t i = 0; i < noteCount; ++i) {
            const Value& note = sourceNotes->at(i);
            if (!isNoteEntry(note)) continue;
            targetNotes->push(
                Value(ValueArray::make({timeOf(note) + shift, note.at(1), note.at(2), note.at(3)})));
        }
    }

    // The event window is one section long and counted from the current section: in section 5 with
    // a count of 2 it runs from the start of section 3 to the start of section 4.
    const double start = sectionStartTime(-count);
    const double end = sectionStartTime(-count + 1);
    if (ArrayRef list = events()) {
        // Copies appended here can fall inside the window again: only the
        // entries present at the start are visited.
        const std::size_t entryCount = list->size();
        for (std::size_t i = 0; i < entryCount; ++i) {
            // The copy is built completely before `push` runs, so `entry` is not read again after
            // the list may have moved its storage.
            const Value& entry = list->at(i);
            if (liesIn(entry, start, end))
                list->push(Value(ValueArray::make({timeOf(entry) + shift, Value(copiesOfEvents(entry.at(1)))})));
        }
    }
    updateGrid();
}

// Gives each note a partner with the same time, hold and type on the other side: lane 1 gets one
// in 5, lane 6 one in 2. The originals stay.
void ChartingState::duetSection() {
    if (ArrayRef notes = sectionNotesAt(curSection)) {
        // Partners are collected first and added after the loop, so the list does not grow while
        // `note` refers into it.
        std::vector<Value> partners;
        const std::size_t count = notes->size();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& note = notes->at(i);
            if (!isNoteEntry(note)) continue;
            const double lane = note.at(1).asFloat();
            const double partnerLane = note.at(1).toInt() > 3 ? lane - 4 : lane + 4;
            partners.push_back(Value(ValueArray::make({note.at(0), laneValue(partnerLane), note.at(2), note.at(3)})));
        }
        for (Value& partner : partners) notes->push(std::move(partner));
    }
    updateGrid();
}

// Reverses the lanes within each side, so a note does not change sides: lane 0 becomes 3, and lane
// 5 gives 3 - 1 = 2, plus 4 is 6. Doing it twice restores the section.
void ChartingState::mirrorSection() {
    if (ArrayRef notes = sectionNotesAt(curSection)) {
        const std::size_t count = notes->size();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& note = notes->at(i);
            // `fmod` has no usable result for an infinite lane, so such a note keeps its lane, as
            // in `swapSection`.
            if (!isNoteEntry(note) || !std::isfinite(note.at(1).asFloat())) continue;
            const double lane = note.at(1).asFloat();
            double mirrored = 3 - std::fmod(lane, 4);
            if (lane > 3) mirrored += 4;
            note.asArray()->set(1, laneValue(mirrored));
        }
    }
    updateGrid();
}
