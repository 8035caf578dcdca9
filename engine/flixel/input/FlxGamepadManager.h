#pragma once
// FlxG.gamepads: connected game controllers.
#include "core/Object.h"

struct PlatformEvent;

class FlxGamepadManager : public Object {
public:
    void handleEvent(const PlatformEvent& event);
    void advance();
    void releaseAll();
};
