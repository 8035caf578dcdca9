/*
 * Answers action inputs by polling the keyboard or gamepads at the moment of the call; a destroyed
 * input or an absent device manager reads as not triggered.
 */
#include "flixel/FlxG.h"
#include "flixel/input/FlxGamepad.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/actions/FlxActionInputDigitalGamepad.h"
#include "flixel/input/actions/FlxActionInputDigitalKeyboard.h"

bool FlxActionInputDigitalKeyboard::check() const {
    if (destroyed() || !FlxG::keys) return false;
    return FlxG::keys->checkStatus(inputID, trigger);
}

bool FlxActionInputDigitalGamepad::check() const {
    if (destroyed() || !FlxG::gamepads) return false;
    if (deviceID == FlxGamepadID::ALL) {
        for (const auto& pad : FlxG::gamepads->getActiveGamepads())
            if (pad->checkStatus(inputID, trigger)) return true;
        return false;
    }
    // The pad is looked up on each check, so FIRST_ACTIVE follows whichever pad is first at that
    // time; no matching pad means false.
    Ref<FlxGamepad> pad =
        deviceID == FlxGamepadID::FIRST_ACTIVE ? FlxG::gamepads->firstActive() : FlxG::gamepads->getByID(deviceID);
    return pad && pad->checkStatus(inputID, trigger);
}
