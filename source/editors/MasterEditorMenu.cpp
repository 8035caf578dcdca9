#include "editors/MasterEditorMenu.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(MasterEditorMenu, "editors.MasterEditorMenu", MenuStandIn) {}

Ref<FlxState> MasterEditorMenu::newInstance() const { return makeRef<MasterEditorMenu>(); }
