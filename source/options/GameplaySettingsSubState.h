#pragma once
// The gameplay page: controller mode, scroll direction and position, ghost
// tapping, the reset key, the hit sound and the rating offset, hit windows
// and safe frames.
#include "options/BaseOptionsMenu.h"

class GameplaySettingsSubState : public BaseOptionsMenu {
public:
    REFLECTED_CLASS()

    GameplaySettingsSubState();
};
