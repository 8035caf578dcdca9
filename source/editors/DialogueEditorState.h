#pragma once
// The dialogue editor. For now the least of it: its name, and BACK to the editor
// menu with the menu music.
#include "MenuStandIn.h"

class DialogueEditorState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    DialogueEditorState() : MenuStandIn("Dialogue editor") {}
    Ref<FlxState> newInstance() const override;

protected:
    void leave() override;
};
