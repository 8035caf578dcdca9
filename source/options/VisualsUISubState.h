#pragma once
// The visuals and interface page: splashes, HUD, time bar, flashing lights,
// zooms, health bar transparency, the frame-rate counter and the pause
// screen's song, whose preview plays while the page is open.
#include "options/BaseOptionsMenu.h"

class VisualsUISubState : public BaseOptionsMenu {
public:
    REFLECTED_CLASS()

    // True once the pause song's preview replaced the menu music.
    bool changedMusic = false;

    VisualsUISubState();

    void onChangeFPSCounter();
    // "None" silences the music; any other song plays in its place.
    void onChangePauseMusic();
    // The menu music starts again when the preview replaced it.
    void destroy() override;
};
