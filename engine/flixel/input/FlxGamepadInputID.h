#pragma once
// The engine's gamepad input ids by name: the platform's button codes
// (platform/KeyCodes.h) with their names.
#include <string>

#include "platform/KeyCodes.h"

class FlxGamepadInputID : public GamepadButtons {
public:
    // The name of an id ("A", "DPAD_UP"), "" when it has none.
    static std::string toString(int id);
    // The id of a name, NONE when there is none.
    static int fromString(const std::string& name);
};
