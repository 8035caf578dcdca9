#include "editors/DialogueCharacterEditorState.h"

#include "core/ClassBuilder.h"
#include "editors/MasterEditorMenu.h"

REFLECT_CLASS(DialogueCharacterEditorState, "editors.DialogueCharacterEditorState", MenuStandIn) {}

Ref<FlxState> DialogueCharacterEditorState::newInstance() const { return makeRef<DialogueCharacterEditorState>(); }

void DialogueCharacterEditorState::leave() { MasterEditorMenu::returnFromEditor(); }
