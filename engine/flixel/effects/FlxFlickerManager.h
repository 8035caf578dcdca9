#pragma once
// Runs every active flicker once per step.
#include "core/Object.h"

class FlxFlickerManager : public Object {
public:
    void update(double elapsed);
    // Stops every flicker without calling its callbacks (state switch).
    void clear();
};
