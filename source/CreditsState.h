#pragma once
// The credits. For now the least of it: its name, and BACK to the main menu.
#include "MenuStandIn.h"

class CreditsState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    CreditsState() : MenuStandIn("Credits") {}
    Ref<FlxState> newInstance() const override;
};
