#pragma once
// A keyboard key (FlxKey code) as an action input; asks FlxG.keys.
#include "flixel/input/actions/FlxActionInput.h"

class FlxActionInputDigitalKeyboard : public FlxActionInput {
public:
    FlxActionInputDigitalKeyboard(int key, FlxInputState trigger)
        : FlxActionInput(FlxInputDevice::KEYBOARD, key, trigger) {}

    bool check() const override;
};
