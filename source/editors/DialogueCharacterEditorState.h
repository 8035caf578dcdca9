#pragma once
// The dialogue portrait editor. For now the least of it: its name, and BACK to the editor
// menu with the menu music.
#include "MenuStandIn.h"

class DialogueCharacterEditorState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    DialogueCharacterEditorState() : MenuStandIn("Dialogue portrait editor") {}
    Ref<FlxState> newInstance() const override;

protected:
    void leave() override;
};
