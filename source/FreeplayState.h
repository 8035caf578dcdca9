#pragma once
// The song list. For now the least of it: its name, and BACK to the main menu.
#include "MenuStandIn.h"

class FreeplayState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    FreeplayState() : MenuStandIn("Song list") {}
    Ref<FlxState> newInstance() const override;
};
