#include "editors/MenuCharacterEditorState.h"

#include "core/ClassBuilder.h"
#include "editors/MasterEditorMenu.h"

REFLECT_CLASS(MenuCharacterEditorState, "editors.MenuCharacterEditorState", MenuStandIn) {}

Ref<FlxState> MenuCharacterEditorState::newInstance() const { return makeRef<MenuCharacterEditorState>(); }

void MenuCharacterEditorState::leave() { MasterEditorMenu::returnFromEditor(); }
