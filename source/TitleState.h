#pragma once
// The title screen: the first state of the game. Until the menus arrive it
// binds the save slot, loads the settings and shows the game's name.
#include "MusicBeatState.h"

class TitleState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;
};
