#pragma once
// The main menu. For now the least of it: the menu background, and BACK
// returns to the title screen.
#include <string>

#include "MusicBeatState.h"

class MainMenuState : public MusicBeatState {
public:
    REFLECTED_CLASS()

    // The engine version text (presence, the outdated notice, scripts).
    static std::string vexelEngineVersion;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

private:
    bool selectedSomethin_ = false;
};
