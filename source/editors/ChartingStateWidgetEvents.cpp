// The one handler of the tabs' widget events, and the refresh that sets the
// Section tab's widgets back from the chart.
#include <cmath>

#include "Conductor.h"
#include "Section.h"
#include "Song.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/ChartingState.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/sound/FlxSound.h"

namespace {

// Clicks are told apart by the label text, so a box whose label is reworded where it is built
// stops being handled here until the string below changes too. The new state goes straight into
// the current section's record; without a section or a label the click is dropped.
void checkBoxEvent(ChartingState& editor, const FlxUICheckBox& box) {
    RecordRef section = editor.sectionAt(ChartingState::curSection).asRecord();
    if (!section || !box.getLabel()) return;
    const std::string& label = box.getLabel()->text();
    const bool checked = box.checked();
    if (label == "Alt Animation") {
        section->set("altAnim", checked);
    } else if (label == "Change BPM") {
        section->set("changeBPM", checked);
    } else if (label == "GF section" || label == "Must hit section") {
        // Both labels share this branch because each changes what the grid and the heads show. The
        // two flags above are only stored, with no redraw.
        section->set(label == "GF section" ? "gfSection" : "mustHitSection", checked);
        editor.updateGrid();
        editor.updateHeads();
    }
}

}  // namespace

void ChartingState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                             const std::vector<Value>& params) {
    (void)data;
    (void)params;
    if (id == FlxUICheckBox::CLICK_EVENT) {
        if (Ref<FlxUICheckBox> box = refCast<FlxUICheckBox>(sender)) checkBoxEvent(*this, *box);
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        Ref<FlxUINumericStepper> stepper = refCast<FlxUINumericStepper>(sender);
        if (!stepper) return;
        const std::string& name = stepper->name;
        const double value = stepper->value();
        RecordRef section = sectionAt(curSection).asRecord();
        if (name == "section_length") {
            if (!section) return;
            // The stepper holds a double, while the section stores whole steps: 16.0 goes in as
            // 16. The grid is redrawn because its length follows this number.
            section->set("lengthInSteps", toInt32(value));
            updateGrid();
        } else if (name == "song_speed") {
            if (RecordRef chart = _song.asRecord()) chart->set("speed", value);
        } else if (name == "song_bpm") {
            // The chart record is not written here. The tempo goes to tempBpm and to Conductor,
            // where the change map is rebuilt from the song first and the current tempo set after
            // it.
            tempBpm = value;
            Conductor::mapBPMChanges(_song);
            Conductor::changeBPM(value);
        } else if (name == "note_susLength") {
            // Slot 2 is a hold length only in a note entry, so an event entry must not be written.
            // With no note selected the stepper goes back to 0, to show that nothing took the
            // value.
            if (curSelectedNote && isNoteEntry(Value(curSelectedNote))) {
                curSelectedNote->set(2, value);
                updateGrid();
            } else {
                stepper->setValue(0);
            }
        } else if (name == "section_bpm") {
            if (!section) return;
            section->set("bpm", value);
            updateGrid();
        } else if (name == "inst_volume") {
            if (Ref<FlxSound> song = music()) song->setVolume(value);
        } else if (name == "voices_volume") {
            if (vocals) vocals->setVolume(value);
        }
    } else if (id == FlxUIInputText::CHANGE_EVENT) {
        Ref<FlxUIInputText> input = refCast<FlxUIInputText>(sender);
        if (!input) return;
        if (input == noteSplashesInputText) {
            if (RecordRef chart = _song.asRecord()) chart->set("splashSkin", input->text());
            return;
        }
        // The fields below edit the selected entry, unlike the splash skin, which belongs to the
        // whole song and was handled first.
        if (!curSelectedNote) return;
        if (input == value1InputText || input == value2InputText) {
            // Only an event entry's shown event has values to write.
            ArrayRef list = selectedEventList();
            if (!list || curEventSelected < 0 || static_cast<std::size_t>(curEventSelected) >= list->size()) return;
            ArrayRef shown = list->at(static_cast<std::size_t>(curEventSelected)).asArray();
            if (!shown) return;
            // Slots 1 and 2 of the shown event hold its two values; slot 0 is left alone.
            shown->set(input == value1InputText ? 1 : 2, input->text());
            updateGrid();
        } else if (input == strumTimeInputText) {
            const double time = Std::parseFloat(input->text());
            // Text that is no number (or no finite one) times the entry at 0.
            curSelectedNote->set(0, std::isfinite(time) ? time : 0.0);
            updateGrid();
        }
    }
}

// Run this after the current section changes. A field the section lacks shows its default:
// must-hit on, the other flags off, and the song's tempo as BPM. Widgets not built yet are
// skipped.
void ChartingState::updateSectionUI() {
    const Value section = sectionAt(curSection);
    if (stepperLength) stepperLength->setValue(Section::stepsIn(section));
    if (check_mustHitSection) check_mustHitSection->setChecked(section.getBool("mustHitSection", true));
    if (check_gfSection) check_gfSection->setChecked(section.getBool("gfSection"));
    if (check_altAnim) check_altAnim->setChecked(section.getBool("altAnim"));
    if (check_changeBPM) check_changeBPM->setChecked(section.getBool("changeBPM"));
    if (stepperSectionBPM) stepperSectionBPM->setValue(section.getFloat("bpm", Song::tempoOf(_song)));
    updateHeads();
}

// Entry i of the result belongs to section i, since no section is skipped. A chart without
// sections gives an empty array, not null.
ArrayRef ChartingState::getNotes() const {
    ArrayRef all = ValueArray::make();
    if (ArrayRef list = sections())
        for (const Value& section : *list) all->push(Value(section.getArray("sectionNotes")));
    return all;
}
