/*
 * An editor calls blocksKeys once a frame, and it looks for activity in a fixed order: a focused
 * input text, then a focused stepper field, then an open drop-down. The first two silence the
 * sound tray before answering true, and the path past them restores it, so the tray follows the
 * focus without any stored flag. Pasting runs inside that same call and reports its change to the
 * editor's getEvent. The editor has to call this before it reads its own keys.
 */
#include "editors/TextEntryGuard.h"

#include <algorithm>

#include "FlxUIDropDownMenuCustom.h"
#include "TitleState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "lime/system/Clipboard.h"

namespace {

bool justPressed(int key) { return FlxG::keys && FlxG::keys->justPressed(key); }
bool held(int key) { return FlxG::keys && FlxG::keys->pressed(key); }

// An empty list of the tray's own, unless the tray holds one already (no
// new list every frame of typing).
void empty(FlxSoundFrontEnd::KeyList& keys) {
    // A list shared with TitleState is swapped for a new one and not cleared in place: clearing it
    // would empty the title screen's keys as well and leave restoreVolumeKeys nothing to give
    // back.
    if (!keys || !keys->empty() || keys == TitleState::muteKeys || keys == TitleState::volumeDownKeys ||
        keys == TitleState::volumeUpKeys)
        keys = std::make_shared<std::vector<int>>();
}

}  // namespace

std::string TextEntryGuard::ClipboardAdd(const std::string& prefix) {
    std::string pasted = prefix;
    std::optional<std::string> text = Clipboard::text();
    if (!text) return pasted;
    for (char c : *text)
        if (c != '\n') pasted += c;
    return pasted;
}

void TextEntryGuard::silenceVolumeKeys() {
    if (!FlxG::sound) return;
    empty(FlxG::sound->muteKeys);
    empty(FlxG::sound->volumeDownKeys);
    empty(FlxG::sound->volumeUpKeys);
}

void TextEntryGuard::restoreVolumeKeys() {
    if (!FlxG::sound) return;
    FlxG::sound->muteKeys = TitleState::muteKeys;
    FlxG::sound->volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound->volumeUpKeys = TitleState::volumeUpKeys;
}

void TextEntryGuard::paste(FlxUIState& editor, const Ref<FlxUIInputText>& field) {
    if (!held(FlxKey::CONTROL) || !justPressed(FlxKey::V) || !Clipboard::text()) return;
    field->setText(ClipboardAdd(field->text()));
    field->setCaretIndex(field->length());
    // The editors copy a field into their record in getEvent, so the pasted text is announced
    // there with the field as sender.
    editor.getEvent(FlxUIInputText::CHANGE_EVENT, field, Value(), {});
}

bool TextEntryGuard::blocksKeys(FlxUIState& editor, const Watched& watched) {
    auto focused = std::find_if(watched.inputTexts.begin(), watched.inputTexts.end(),
                                [](const Ref<FlxUIInputText>& field) { return field && field->hasFocus(); });
    if (focused != watched.inputTexts.end()) {
        // The field may go away with the editor inside getEvent: hold it.
        Ref<FlxUIInputText> field = *focused;
        silenceVolumeKeys();
        if (watched.pastes) paste(editor, field);
        // onEnter is asked only once ENTER is pressed. Even when the field loses the focus here
        // the frame still answers true, so the same ENTER does not reach the editor's keys.
        if (justPressed(FlxKey::ENTER) && !(watched.onEnter && watched.onEnter(*field))) field->setHasFocus(false);
        return true;
    }
    const bool stepperTyping =
        std::any_of(watched.steppers.begin(), watched.steppers.end(), [](const Ref<FlxUINumericStepper>& stepper) {
            return stepper && stepper->text_field && stepper->text_field->hasFocus();
        });
    if (stepperTyping) {
        silenceVolumeKeys();
        return true;
    }
    restoreVolumeKeys();
    return std::any_of(watched.dropDowns.begin(), watched.dropDowns.end(),
                       [](const Ref<FlxUIDropDownMenuCustom>& list) { return list && list->isOpen(); });
}
