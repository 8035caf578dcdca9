// A portrait file chosen in the dialogue portrait editor's open dialog:
// parsed, taken when it holds a text "dialogue_pos", then every entry chosen
// in the list, the fields and steppers edited, entries added, updated and
// removed, the sides and the view's frame run, and the record written again
// (no sheet is found: data paths are refused).
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Alphabet.h"
#include "core/Json.h"
#include "editors/DialogueCharacterEditorState.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"

FUZZ_TARGET(portraiteditor) {
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    Value file = Json::parseOrNull(FuzzTargets::text(data, size), "portraiteditor");
    if (!DialogueCharacterEditorState::isPortraitFile(file)) return;
    auto editor = makeRef<DialogueCharacterEditorState>();
    editor->create();
    editor->adopt(file);
    const std::size_t entries = std::min<std::size_t>(editor->animationArray.size(), 32);
    for (std::size_t i = 0; i <= entries; ++i) {
        editor->selectAnimation(std::to_string(i));
        editor->update(1.0 / 60);
        // The chosen entry updated, then a new one added and an old one removed.
        editor->loopInputText->setText(editor->loopInputText->text() + "x");
        editor->addOrUpdateAnimation();
        editor->animationInputText->setText(editor->animationInputText->text() + std::to_string(i));
        editor->addOrUpdateAnimation();
        editor->animationInputText->setText(i < editor->animationArray.size() ? editor->animationArray[i] : "");
        editor->removeAnimation();
    }
    for (const auto& stepper : {editor->xStepper, editor->yStepper, editor->scaleStepper}) {
        stepper->setValue(stepper->value() + stepper->stepSize);
        editor->getEvent(FlxUINumericStepper::CHANGE_EVENT, stepper, Value(), {});
    }
    editor->getEvent(FlxUIInputText::CHANGE_EVENT, editor->imageInputText, Value(), {});
    editor->updateCharTypeBox();
    editor->reloadText();
    editor->update(1.0 / 60);
    (void)Json::stringify(editor->record, "\t");
    editor->destroy();
    // As a screen change does: the texts' and bars' pictures go.
    FlxG::bitmap->clearUnused();
    Alphabet::soundDialog = nullptr;
}
