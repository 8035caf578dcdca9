#pragma once
// Runs every active tween once per step.
#include "core/Object.h"

class FlxTweenManager : public Object {
public:
    void update(double elapsed);
    // Cancels every tween without calling its callbacks (state switch).
    void clear();
};
