/*
 * Builds keyboard and gamepad inputs for a digital action and runs its callback when the base
 * class reports a triggered evaluation.
 */
#include "flixel/input/actions/FlxActionDigital.h"

#include "flixel/input/actions/FlxActionInputDigitalGamepad.h"
#include "flixel/input/actions/FlxActionInputDigitalKeyboard.h"

Ref<FlxActionInput> FlxActionDigital::addKey(int key, FlxInputState trigger) {
    return add(makeRef<FlxActionInputDigitalKeyboard>(key, trigger));
}

Ref<FlxActionInput> FlxActionDigital::addGamepad(int button, FlxInputState trigger, int gamepadID) {
    return add(makeRef<FlxActionInputDigitalGamepad>(button, trigger, gamepadID));
}

void FlxActionDigital::onTriggered() {
    // A copy: the callback may replace or clear itself.
    if (Callback cb = callback) cb(*this);
}

void FlxActionDigital::destroy() {
    // Dropped first, which releases whatever the callback captured before the base class destroys
    // the inputs.
    callback = nullptr;
    FlxAction::destroy();
}
