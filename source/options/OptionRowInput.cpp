/*
 * Applies one frame of input to the selected option row and keeps the labels, value texts and
 * check boxes of a list in step with it. The caller keeps holdTime and holdValue between frames
 * and supplies hooks for whatever differs from page to page; an empty hook is skipped.
 */
#include "options/OptionRowInput.h"

#include "Alphabet.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "Controls.h"
#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "options/OptionRow.h"

void OptionRowInput::run(OptionRow& row, Controls& input, double elapsed, double& holdTime, double& holdValue,
                         const Hooks& hooks) {
    if (row.get_type() == "bool") {
        if (!input.get_ACCEPT()) return;
        playSound("scrollMenu");
        // Anything other than true counts as off, so the first ACCEPT on such a value stores true.
        row.setValue(!(row.getValue() == Value(true)));
        row.change();
        if (hooks.reloadCheckboxes) hooks.reloadCheckboxes();
        return;
    }
    OptionRow::SideKeys keys;
    keys.left = input.get_UI_LEFT();
    keys.right = input.get_UI_RIGHT();
    keys.leftPressed = input.get_UI_LEFT_P();
    keys.rightPressed = input.get_UI_RIGHT_P();
    keys.leftReleased = input.get_UI_LEFT_R();
    keys.rightReleased = input.get_UI_RIGHT_R();
    switch (row.runSideKeys(keys, elapsed, holdTime, holdValue)) {
        case OptionRow::SideAction::Pressed:
            // The hooks run before change(), so the row's handler finds the text already updated.
            if (hooks.afterPress) hooks.afterPress(row);
            if (hooks.updateText) hooks.updateText(row);
            row.change();
            playSound("scrollMenu");
            break;
        // Occurs on every frame of a hold, hence no sound here; clearHold plays one at the end.
        case OptionRow::SideAction::Held:
            if (hooks.updateText) hooks.updateText(row);
            row.change();
            break;
        case OptionRow::SideAction::Released:
            if (hooks.clearHold) hooks.clearHold();
            break;
        case OptionRow::SideAction::None:
            break;
    }
}

// Wraps to the opposite end and is no modulo: index 1 plus 5 in a list of 4 gives 0, not 2. An
// empty list gives 0.
int OptionRowInput::wrapped(int index, int change, int count) {
    if (count <= 0) return 0;
    index += change;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    return index;
}

double OptionRowInput::numericValueOf(const OptionRow& row) { return row.numericValue(); }

void OptionRowInput::clearHold(double& holdTime) {
    // A shorter press already made its sound when it stepped the row.
    if (holdTime > 0.5) playSound("scrollMenu");
    holdTime = 0;
}

void OptionRowInput::resetRow(OptionRow& row, const std::function<void(OptionRow&)>& afterReset) {
    // The value goes first, as the choice index and the text are both derived from it.
    row.setValue(row.defaultValue);
    if (row.get_type() != "bool") {
        if (row.get_type() == "string") row.curOption = row.choiceIndexOfValue(-1);
        row.set_text(row.valueText());
    }
    if (afterReset) afterReset(row);
    row.change();
}

void OptionRowInput::showSelection(FlxTypedGroup<Alphabet>& labels, FlxTypedGroup<AttachedText>& texts,
                                   int selected) {
    int index = 0;
    for (const auto& label : labels.members) {
        // Missing labels are not counted, so selected refers to the position among those present;
        // value texts are matched by ID instead.
        if (!label) continue;
        label->targetY = index - selected;
        label->setAlpha(label->targetY == 0 ? 1.0 : 0.6);
        ++index;
    }
    for (const auto& text : texts.members)
        if (text) text->setAlpha(text->ID == selected ? 1.0 : 0.6);
}

void OptionRowInput::reloadCheckboxes(FlxTypedGroup<CheckboxThingie>& boxes,
                                      const std::function<const OptionRow*(int)>& rowAt) {
    for (const auto& box : boxes.members) {
        if (!box) continue;
        // A box whose ID has no row keeps its current state.
        if (const OptionRow* row = rowAt(box->ID)) box->set_daValue(row->getValue() == Value(true));
    }
}

void OptionRowInput::playSound(const std::string& key) { FlxG::sound->play(Paths::sound(key)); }
