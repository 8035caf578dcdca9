#pragma once
// The first step of an editor's frame while it has text fields: typing into
// a field must neither run the editor's keys nor change the volume. While a
// watched field has the focus the sound tray's key lists are empty, ENTER
// takes the focus away and the editor skips its own keys; once no field has
// it, the tray gets the title screen's key lists back (the same list
// objects). An open drop-down list also holds the editor's keys back, with
// the volume keys left working. CONTROL+V pastes the clipboard's text at the
// end of the focused field, for the editors that paste.
#include <functional>
#include <span>
#include <string>

#include "core/Ref.h"

class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUIState;

class TextEntryGuard {
public:
    // What one editor watches; empty lists are fine, null entries skipped.
    struct Watched {
        std::span<const Ref<FlxUIInputText>> inputTexts;
        // The chart editor's steppers (their text fields) and drop-downs.
        std::span<const Ref<FlxUINumericStepper>> steppers = {};
        std::span<const Ref<FlxUIDropDownMenuCustom>> dropDowns = {};
        // CONTROL+V pastes into the focused input text.
        bool pastes = false;
        // ENTER in the focused input text: when given and it answers true,
        // the editor gave ENTER a meaning of its own there and the field
        // keeps the focus.
        std::function<bool(FlxUIInputText&)> onEnter = nullptr;
    };

    // Runs the guard for this frame on editor's fields; true when the
    // editor's own keys are skipped this frame.
    static bool blocksKeys(FlxUIState& editor, const Watched& watched);

    // The focused field's text with the clipboard's text (line breaks
    // removed) appended; a CONTROL chord types nothing, so nothing is taken off.
    static std::string ClipboardAdd(const std::string& prefix = "");

private:
    static void silenceVolumeKeys();
    static void restoreVolumeKeys();
    static void paste(FlxUIState& editor, const Ref<FlxUIInputText>& field);
};
