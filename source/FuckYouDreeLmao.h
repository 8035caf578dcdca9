#pragma once
// The booklet viewer. For now the least of it: its name, and BACK to the main menu.
#include "MenuStandIn.h"

class FuckYouDreeLmao : public MenuStandIn {
public:
    REFLECTED_CLASS()

    FuckYouDreeLmao() : MenuStandIn("Booklet") {}
    Ref<FlxState> newInstance() const override;
};
