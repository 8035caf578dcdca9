#pragma once
// The title screen: the first state of the game. Until the menus arrive it
// binds the save slot, loads the settings and shows the game's name.
#include <memory>
#include <vector>

#include "MusicBeatState.h"

class TitleState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    using KeyList = std::shared_ptr<std::vector<int>>;
    // The volume keys; every creation hands these same lists to the sound tray.
    static KeyList muteKeys;
    static KeyList volumeDownKeys;
    static KeyList volumeUpKeys;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;
};
