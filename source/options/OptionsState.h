#pragma once
// The options menu. For now the least of it: its name, and BACK to the main menu.
#include "MenuStandIn.h"

class OptionsState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    OptionsState() : MenuStandIn("Options") {}
    Ref<FlxState> newInstance() const override;
};
