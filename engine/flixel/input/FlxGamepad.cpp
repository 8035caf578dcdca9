/*
 * Turns one pad's button and axis events into per-input states that callers poll during a step.
 * handleButton and handleAxis both go through setDigital, so a stick direction or trigger past the
 * threshold can be queried just like a button. Analog values are kept apart in axes_ and meet the
 * dead zone only when they are read. The "just" states last until advance() settles them, so it
 * has to run after the step's queries.
 */
#include "flixel/input/FlxGamepad.h"

#include <cmath>

namespace {
// A stick or trigger past this reads as a pressed digital input.
constexpr double DIGITAL_THRESHOLD = 0.5;

bool valid(int input) { return input >= 0 && input < FlxGamepadInputID::COUNT; }
}  // namespace

// ANY has to be compared before valid(), which turns negative ids away. It is true as soon as one
// input matches, so asking it for RELEASED needs only one input that is up. An id out of range
// answers false for every state, RELEASED included.
bool FlxGamepad::checkStatus(int input, FlxInputState asked) const {
    if (input == FlxGamepadInputID::ANY) {
        for (const InputButton& b : states_)
            if (InputStates::matches(b.state, asked)) return true;
        return false;
    }
    if (!valid(input)) return false;
    return InputStates::matches(states_[input].state, asked);
}

bool FlxGamepad::anyPressed(const std::vector<int>& inputs) const {
    for (int input : inputs)
        if (input != FlxGamepadInputID::NONE && pressed(input)) return true;
    return false;
}

bool FlxGamepad::anyJustPressed(const std::vector<int>& inputs) const {
    for (int input : inputs)
        if (input != FlxGamepadInputID::NONE && justPressed(input)) return true;
    return false;
}

bool FlxGamepad::anyJustReleased(const std::vector<int>& inputs) const {
    for (int input : inputs)
        if (input != FlxGamepadInputID::NONE && justReleased(input)) return true;
    return false;
}

double FlxGamepad::axis(int index) const {
    double v = axes_[static_cast<std::size_t>(index)];
    // The remaining range is not rescaled: with the default deadZone, 0.10 reads 0 while 0.15 and
    // -0.20 come back unchanged.
    return std::fabs(v) < deadZone ? 0.0 : v;
}

double FlxGamepad::getXAxis(int stick) const {
    if (stick == FlxGamepadInputID::LEFT_ANALOG_STICK) return axis(GamepadAxis::LEFT_X);
    if (stick == FlxGamepadInputID::RIGHT_ANALOG_STICK) return axis(GamepadAxis::RIGHT_X);
    return 0;
}

double FlxGamepad::getYAxis(int stick) const {
    if (stick == FlxGamepadInputID::LEFT_ANALOG_STICK) return axis(GamepadAxis::LEFT_Y);
    if (stick == FlxGamepadInputID::RIGHT_ANALOG_STICK) return axis(GamepadAxis::RIGHT_Y);
    return 0;
}

void FlxGamepad::setDigital(int input, bool down) {
    if (!valid(input)) return;
    if (down)
        states_[input].down();
    else
        states_[input].up();
}

void FlxGamepad::handleButton(int input, bool down) { setDigital(input, down); }

void FlxGamepad::handleAxis(int axisIndex, double value) {
    // A stored NaN would slip through the dead zone in axis(), because comparing it with deadZone
    // is false.
    if (axisIndex < 0 || axisIndex >= GamepadAxis::COUNT || !std::isfinite(value)) return;
    value = std::fmax(-1.0, std::fmin(1.0, value));
    axes_[static_cast<std::size_t>(axisIndex)] = value;
    using ID = FlxGamepadInputID;
    // Both directions of a stick axis are set on every event, so a swing from -0.9 to 0.8 releases
    // left and presses right in one call. Exactly 0.5 does not count as pressed.
    switch (axisIndex) {
        case GamepadAxis::LEFT_X:
            setDigital(ID::LEFT_STICK_DIGITAL_LEFT, value < -DIGITAL_THRESHOLD);
            setDigital(ID::LEFT_STICK_DIGITAL_RIGHT, value > DIGITAL_THRESHOLD);
            break;
        case GamepadAxis::LEFT_Y:
            setDigital(ID::LEFT_STICK_DIGITAL_UP, value < -DIGITAL_THRESHOLD);
            setDigital(ID::LEFT_STICK_DIGITAL_DOWN, value > DIGITAL_THRESHOLD);
            break;
        case GamepadAxis::RIGHT_X:
            setDigital(ID::RIGHT_STICK_DIGITAL_LEFT, value < -DIGITAL_THRESHOLD);
            setDigital(ID::RIGHT_STICK_DIGITAL_RIGHT, value > DIGITAL_THRESHOLD);
            break;
        case GamepadAxis::RIGHT_Y:
            setDigital(ID::RIGHT_STICK_DIGITAL_UP, value < -DIGITAL_THRESHOLD);
            setDigital(ID::RIGHT_STICK_DIGITAL_DOWN, value > DIGITAL_THRESHOLD);
            break;
        case GamepadAxis::LEFT_TRIGGER:
            setDigital(ID::LEFT_TRIGGER, value > DIGITAL_THRESHOLD);
            break;
        case GamepadAxis::RIGHT_TRIGGER:
            setDigital(ID::RIGHT_TRIGGER, value > DIGITAL_THRESHOLD);
            break;
        default:
            break;
    }
}

void FlxGamepad::advance() {
    for (auto& s : states_) s.advance();
}

void FlxGamepad::releaseAll() {
    for (auto& s : states_) s.releaseNow();
    // Sticks and triggers read as centred until their next axis event.
    axes_.fill(0);
}
