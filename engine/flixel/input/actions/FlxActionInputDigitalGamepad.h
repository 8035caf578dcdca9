#pragma once
// A gamepad button (FlxGamepadInputID) as an action input; asks the pad with
// its id in FlxG.gamepads (FIRST_ACTIVE or ALL for any pad).
#include "flixel/input/actions/FlxActionInput.h"

class FlxActionInputDigitalGamepad : public FlxActionInput {
public:
    FlxActionInputDigitalGamepad(int button, FlxInputState trigger, int gamepadID = FlxGamepadID::FIRST_ACTIVE)
        : FlxActionInput(FlxInputDevice::GAMEPAD, button, trigger, gamepadID) {}

    bool check() const override;
};
