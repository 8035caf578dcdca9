#pragma once
// The character editor. For now the least of it: the character's name, and
// BACK to the song it was opened from (or to the editor menu, with the menu
// music).
#include <string>

#include "MenuStandIn.h"

class CharacterEditorState : public MenuStandIn {
public:
    REFLECTED_CLASS()

    explicit CharacterEditorState(std::string daAnim = "bf", bool goToPlayState = true);
    Ref<FlxState> newInstance() const override;

    std::string daAnim;
    bool goToPlayState;

protected:
    void leave() override;
};
