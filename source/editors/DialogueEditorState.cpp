#include "editors/DialogueEditorState.h"

#include "core/ClassBuilder.h"
#include "editors/MasterEditorMenu.h"

REFLECT_CLASS(DialogueEditorState, "editors.DialogueEditorState", MenuStandIn) {}

Ref<FlxState> DialogueEditorState::newInstance() const { return makeRef<DialogueEditorState>(); }

void DialogueEditorState::leave() { MasterEditorMenu::returnFromEditor(); }
