/*
 * Tracks the keys from system events and answers state queries about them. handleKey() feeds each
 * event to the key's InputButton, and advance() settles the "just" states once the step has read
 * them. Whenever a key's visible state changes, it takes the next number from serial_, and
 * firstIn() compares these numbers to find the earliest.
 */
#include "flixel/input/FlxKeyboard.h"

#include <string>

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "flixel/input/FlxKey.h"
#include "platform/Runtime.h"

// The quoted names are separate from the C++ members, so renaming a member does not rename what is
// registered.
REFLECT_CLASS(FlxKeyboard, "flixel.input.keyboard.FlxKeyboard", Object) {
    c.unlisted();
    c.noFactory();
    c.field("enabled", &FlxKeyboard::enabled);
    c.field("preventDefaultKeys", &FlxKeyboard::preventDefaultKeys);
    c.method("anyPressed", &FlxKeyboard::anyPressed);
    c.method("anyJustPressed", &FlxKeyboard::anyJustPressed);
    c.method("anyJustReleased", &FlxKeyboard::anyJustReleased);
    c.method("firstPressed", &FlxKeyboard::firstPressed);
    c.method("firstJustPressed", &FlxKeyboard::firstJustPressed);
    c.method("firstJustReleased", &FlxKeyboard::firstJustReleased);
    c.method("reset", &FlxKeyboard::reset);
}

namespace {
bool valid(int code) { return code >= 0 && code < FlxKeyboard::KEY_COUNT; }
}  // namespace

void FlxKeyboard::handleKey(int code, bool down, bool repeat) {
    if (!valid(code)) return;
    if (Runtime::config().traceInput)
        Log::engine(std::string(down ? "key down " : "key up ") + std::to_string(code) + (repeat ? " repeat" : ""));
    // A repeat of a held key changes nothing (down() leaves held keys alone);
    // a repeat after a missed down (focus came back mid-hold) counts as a press.
    (void)repeat;
    InputButton& key = keys_[code];
    // An up event in the same step as its press returns false, so the key keeps the press's
    // number; advance() assigns a new one when the held-back release shows.
    if (down ? key.down() : key.up()) changedAt_[code] = ++serial_;
}

void FlxKeyboard::advance() {
    // Settling from just-pressed to pressed returns false, so a held key keeps the number of its
    // press.
    for (int code = 0; code < KEY_COUNT; ++code)
        if (keys_[code].advance()) changedAt_[code] = ++serial_;
}

void FlxKeyboard::releaseAll() {
    for (int code = 0; code < KEY_COUNT; ++code)
        if (keys_[code].releaseNow()) changedAt_[code] = ++serial_;
}

void FlxKeyboard::reset() {
    keys_.fill(InputButton{});
    changedAt_.fill(0);
}

// Reads the key even while enabled is false, unlike checkStatus(). A code out of range is RELEASED
// here, but checkStatus() answers false for it even when asked for RELEASED.
FlxKeyboard::State FlxKeyboard::state(int code) const { return valid(code) ? keys_[code].state : State::RELEASED; }

bool FlxKeyboard::checkStatus(int code, FlxInputState asked) const {
    if (!enabled) return false;
    // ANY is negative and would fail valid(), so it is handled first.
    if (code == FlxKey::ANY) {
        for (const InputButton& key : keys_)
            if (InputStates::matches(key.state, asked)) return true;
        return false;
    }
    if (!valid(code)) return false;
    return InputStates::matches(keys_[code].state, asked);
}

// An empty list gives false, and ANY in the list asks the whole keyboard.
bool FlxKeyboard::anyIn(const std::vector<int>& codes, FlxInputState asked) const {
    for (int code : codes)
        if (code != FlxKey::NONE && checkStatus(code, asked)) return true;
    return false;
}

bool FlxKeyboard::anyPressed(const std::vector<int>& codes) const { return anyIn(codes, State::PRESSED); }
bool FlxKeyboard::anyJustPressed(const std::vector<int>& codes) const { return anyIn(codes, State::JUST_PRESSED); }
bool FlxKeyboard::anyJustReleased(const std::vector<int>& codes) const {
    return anyIn(codes, State::JUST_RELEASED);
}

int FlxKeyboard::firstIn(FlxInputState asked) const {
    if (!enabled) return FlxKey::NONE;
    int best = FlxKey::NONE;
    for (int code = 0; code < KEY_COUNT; ++code) {
        if (!InputStates::matches(keys_[code].state, asked)) continue;
        // The NONE test must come first, as it keeps -1 from being used as an index. If A went
        // down at 5 and B at 6, firstPressed() gives A, and B once A is released.
        if (best == FlxKey::NONE || changedAt_[code] < changedAt_[best]) best = code;
    }
    return best;
}

int FlxKeyboard::firstPressed() const { return firstIn(State::PRESSED); }
int FlxKeyboard::firstJustPressed() const { return firstIn(State::JUST_PRESSED); }
int FlxKeyboard::firstJustReleased() const { return firstIn(State::JUST_RELEASED); }
