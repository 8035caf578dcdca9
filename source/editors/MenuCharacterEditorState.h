#pragma once
// The menu character editor. For now the least of it: its name, and BACK to the editor
// menu with the menu music.
#include "MenuStandIn.h"

class MenuCharacterEditorState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    MenuCharacterEditorState() : MenuStandIn("Menu character editor") {}
    Ref<FlxState> newInstance() const override;

protected:
    void leave() override;
};
