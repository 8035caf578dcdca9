#pragma once
// Runs every active timer once per step.
#include "core/Object.h"

class FlxTimerManager : public Object {
public:
    // The manager the game loop advances once per step.
    static Ref<FlxTimerManager> globalManager;
    static FlxTimerManager& global();

    void update(double elapsed);
    // Cancels every timer without calling its callbacks (state switch).
    void clear();
};
