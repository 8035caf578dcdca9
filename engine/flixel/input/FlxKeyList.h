#pragma once
// One query of the keyboard by code or by key name: FlxG.keys.pressed,
// FlxG.keys.justPressed, FlxG.keys.justReleased, FlxG.keys.released.
#include <string_view>

#include "flixel/input/FlxInputState.h"

class FlxKeyboard;

class FlxKeyList {
public:
    FlxKeyList(const FlxKeyboard& keyboard, FlxInputState asked) : keyboard_(keyboard), asked_(asked) {}
    FlxKeyList(const FlxKeyList&) = delete;
    FlxKeyList& operator=(const FlxKeyList&) = delete;

    // By key code (FlxKey); ANY asks every key, NONE is never in the state.
    bool operator()(int code) const;
    // By key name ("SPACE", "A", "ANY"); unknown names are never in the state.
    bool operator()(std::string_view name) const;
    bool operator[](std::string_view name) const { return (*this)(name); }
    // True for any key in this state (the ANY field).
    bool any() const { return (*this)(-2); }

private:
    // The list lives inside its keyboard, so the reference never dangles.
    const FlxKeyboard& keyboard_;
    FlxInputState asked_;
};
