#pragma once
// The state of one key or button and the transitions every input device shares.
//
// Queries use inclusive meanings: asking for PRESSED also matches a key that
// went down this step, asking for RELEASED also matches one that went up.

enum class FlxInputState : signed char { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };

namespace InputStates {

inline bool isDown(FlxInputState s) { return s == FlxInputState::PRESSED || s == FlxInputState::JUST_PRESSED; }

// True when current counts as the asked state.
inline bool matches(FlxInputState current, FlxInputState asked) {
    switch (asked) {
        case FlxInputState::PRESSED: return isDown(current);
        case FlxInputState::RELEASED: return !isDown(current);
        case FlxInputState::JUST_PRESSED: return current == FlxInputState::JUST_PRESSED;
        case FlxInputState::JUST_RELEASED: return current == FlxInputState::JUST_RELEASED;
    }
    return false;
}

// A down event: a released key becomes just pressed; a held one stays as it is.
// Returns true when the state changed.
inline bool press(FlxInputState& s) {
    if (isDown(s)) return false;
    s = FlxInputState::JUST_PRESSED;
    return true;
}

// An up event: a held key becomes just released. Returns true when it changed.
inline bool release(FlxInputState& s) {
    if (!isDown(s)) return false;
    s = FlxInputState::JUST_RELEASED;
    return true;
}

// End of a step: the "just" states settle.
inline void settle(FlxInputState& s) {
    if (s == FlxInputState::JUST_PRESSED) s = FlxInputState::PRESSED;
    else if (s == FlxInputState::JUST_RELEASED) s = FlxInputState::RELEASED;
}

}  // namespace InputStates
