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

// One key or button as a device keeps it between platform events and steps.
// A tap that starts and ends between two steps must still show as pressed for
// one step, or it is lost: its release is held back until the step has seen
// the press. Each operation returns true when the visible state changed.
struct InputButton {
    FlxInputState state = FlxInputState::RELEASED;
    bool releaseAfterStep = false;

    bool down() {
        // Down again before the step saw the earlier release: one long press.
        releaseAfterStep = false;
        return InputStates::press(state);
    }
    bool up() {
        if (state == FlxInputState::JUST_PRESSED) {
            releaseAfterStep = true;
            return false;
        }
        return InputStates::release(state);
    }
    // End of a step.
    bool advance() {
        if (releaseAfterStep) {
            releaseAfterStep = false;
            state = FlxInputState::JUST_RELEASED;
            return true;
        }
        InputStates::settle(state);
        return false;
    }
    // Focus loss: released at once, nothing held back.
    bool releaseNow() {
        releaseAfterStep = false;
        return InputStates::release(state);
    }
};
