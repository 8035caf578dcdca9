#pragma once
// The editor menu. For now the least of it: its name, and BACK to the main menu.
#include "MenuStandIn.h"

class MasterEditorMenu : public MenuStandIn {
public:
    REFLECTED_CLASS()

    MasterEditorMenu() : MenuStandIn("Editors") {}
    Ref<FlxState> newInstance() const override;
};
