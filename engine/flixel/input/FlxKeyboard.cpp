#include "flixel/input/FlxKeyboard.h"

namespace {
bool valid(int code) { return code >= 0 && code < FlxKeyboard::KEY_COUNT; }
}  // namespace

void FlxKeyboard::handleKey(int code, bool down, bool repeat) {
    if (!valid(code)) return;
    State& s = states_[code];
    if (down) {
        if (repeat && (s == State::PRESSED || s == State::JUST_PRESSED)) return;
        if (s != State::PRESSED) s = State::JUST_PRESSED;
    } else {
        if (s == State::PRESSED || s == State::JUST_PRESSED) s = State::JUST_RELEASED;
    }
}

void FlxKeyboard::advance() {
    for (auto& s : states_) {
        if (s == State::JUST_PRESSED) s = State::PRESSED;
        else if (s == State::JUST_RELEASED) s = State::RELEASED;
    }
}

void FlxKeyboard::releaseAll() {
    for (auto& s : states_)
        if (s == State::PRESSED || s == State::JUST_PRESSED) s = State::JUST_RELEASED;
}

FlxKeyboard::State FlxKeyboard::state(int code) const { return valid(code) ? states_[code] : State::RELEASED; }
bool FlxKeyboard::pressed(int code) const {
    State s = state(code);
    return s == State::PRESSED || s == State::JUST_PRESSED;
}
bool FlxKeyboard::justPressed(int code) const { return state(code) == State::JUST_PRESSED; }
bool FlxKeyboard::justReleased(int code) const { return state(code) == State::JUST_RELEASED; }
