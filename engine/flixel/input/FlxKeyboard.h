#pragma once
// FlxG.keys: key states by the engine's key codes.
#include <array>

#include "core/Object.h"

class FlxKeyboard : public Object {
public:
    enum class State : signed char { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };

    // An operating-system key event (auto-repeat downs leave the state alone).
    void handleKey(int code, bool down, bool repeat);
    // Just-pressed becomes pressed, just-released becomes released.
    void advance();
    // Focus loss: every held key reports just-released in the next step.
    void releaseAll();

    State state(int code) const;
    bool pressed(int code) const;
    bool justPressed(int code) const;
    bool justReleased(int code) const;

    static constexpr int KEY_COUNT = 512;

private:
    std::array<State, KEY_COUNT> states_{};
};
