#pragma once
// One input of an action: a device, the button or key on it and the state in
// which it counts (its trigger).
#include "core/Object.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/actions/FlxInputDevice.h"

class FlxActionInput : public Object {
public:
    FlxActionInput(FlxInputDevice device, int inputID, FlxInputState trigger, int deviceID = 0)
        : device(device), inputID(inputID), trigger(trigger), deviceID(deviceID) {}

    const FlxInputDevice device;
    // The key code or button id.
    const int inputID;
    const FlxInputState trigger;
    // The gamepad id (gamepad inputs), 0 otherwise.
    const int deviceID;

    // True when the input is in its trigger state now.
    virtual bool check() const = 0;
    // Per-step refresh before check (nothing for digital inputs).
    virtual void update() {}

    // Idempotent; a destroyed input never triggers and leaves its action.
    virtual void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

private:
    bool destroyed_ = false;
};
