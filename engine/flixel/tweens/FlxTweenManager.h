#pragma once
// Runs every active tween once per step.
#include "core/Object.h"

class FlxTweenManager : public Object {
public:
    // The manager the game loop advances once per step.
    static Ref<FlxTweenManager> globalManager;
    static FlxTweenManager& global();

    void update(double elapsed);
    // Cancels every tween without calling its callbacks (state switch).
    void clear();
};
