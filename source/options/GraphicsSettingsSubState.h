#pragma once
// The graphics page: low quality, anti-aliasing (with the preview
// character) and the frame rate, each applied at once.
#include "options/BaseOptionsMenu.h"

class GraphicsSettingsSubState : public BaseOptionsMenu {
public:
    REFLECTED_CLASS()

    GraphicsSettingsSubState();

    // Every direct member that is a sprite and no text takes the setting.
    void onChangeAntiAliasing();
    // Both engine rates follow the setting, the one that must move first first.
    void onChangeFramerate();
};
