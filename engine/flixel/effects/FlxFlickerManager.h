#pragma once
// Runs every active flicker once per step.
#include "core/Object.h"

class FlxFlickerManager : public Object {
public:
    // The manager the game loop advances once per step.
    static Ref<FlxFlickerManager> globalManager;
    static FlxFlickerManager& global();

    void update(double elapsed);
    // Stops every flicker without calling its callbacks (state switch).
    void clear();
};
