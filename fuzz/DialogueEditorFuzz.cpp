// A dialogue file chosen in the dialogue editor's open dialog: parsed, taken
// when it holds a list of lines, then every line shown, its expressions
// stepped and each panel field edited, and the file written again (no
// portrait or sound file is found: data paths are refused).
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Alphabet.h"
#include "core/Json.h"
#include "editors/DialogueEditorState.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"

FUZZ_TARGET(dialogueeditor) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    Value file = Json::parseOrNull(FuzzTargets::text(data, size), "dialogueeditor");
    if (!DialogueEditorState::isDialogueFile(file)) return;
    auto editor = makeRef<DialogueEditorState>();
    editor->create();
    editor->curSelected = size > 0 ? data[0] % 8 : 0;
    editor->adopt(file);
    const std::size_t lines = std::min<std::size_t>(file.get("dialogue").size(), 64);
    for (std::size_t i = 0; i < lines; ++i) {
        editor->update(1.0 / 60);
        // An edit of each field makes an entry that is no line into one.
        editor->lineInputText->setText(editor->lineInputText->text() + "!");
        editor->getEvent(FlxUIInputText::CHANGE_EVENT, editor->lineInputText, Value(), {});
        editor->getEvent(FlxUIInputText::CHANGE_EVENT, editor->characterInputText, Value(), {});
        editor->getEvent(FlxUIInputText::CHANGE_EVENT, editor->soundInputText, Value(), {});
        editor->getEvent(FlxUINumericStepper::CHANGE_EVENT, editor->speedStepper, Value(), {});
        editor->changeText(i % 2 == 0 ? 1 : -3);
    }
    (void)Json::stringify(editor->dialogueFile, "\t");
    editor->destroy();
    // As a screen change does: the texts' and bars' pictures go.
    FlxG::bitmap->clearUnused();
    Alphabet::soundDialog = nullptr;
}
