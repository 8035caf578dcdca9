/*
 * Translates gamepad input ids to names and back from a single table, so both directions agree on
 * the spelling. An id or name without an entry gives an empty string or NONE instead of an error.
 */
#include "flixel/input/FlxGamepadInputID.h"

#include <map>

namespace {
const std::map<int, std::string>& names() {
    // Built on the first call and kept for the life of the program, so the references and
    // iterators that callers take from it stay usable. An id needs a row here to be known to
    // toString() and fromString().
    static const std::map<int, std::string> table = {
        {FlxGamepadInputID::ANY, "ANY"},
        {FlxGamepadInputID::A, "A"},
        {FlxGamepadInputID::B, "B"},
        {FlxGamepadInputID::X, "X"},
        {FlxGamepadInputID::Y, "Y"},
        {FlxGamepadInputID::LEFT_SHOULDER, "LEFT_SHOULDER"},
        {FlxGamepadInputID::RIGHT_SHOULDER, "RIGHT_SHOULDER"},
        {FlxGamepadInputID::BACK, "BACK"},
        {FlxGamepadInputID::START, "START"},
        {FlxGamepadInputID::LEFT_STICK_CLICK, "LEFT_STICK_CLICK"},
        {FlxGamepadInputID::RIGHT_STICK_CLICK, "RIGHT_STICK_CLICK"},
        {FlxGamepadInputID::GUIDE, "GUIDE"},
        {FlxGamepadInputID::DPAD_UP, "DPAD_UP"},
        {FlxGamepadInputID::DPAD_DOWN, "DPAD_DOWN"},
        {FlxGamepadInputID::DPAD_LEFT, "DPAD_LEFT"},
        {FlxGamepadInputID::DPAD_RIGHT, "DPAD_RIGHT"},
        {FlxGamepadInputID::LEFT_TRIGGER, "LEFT_TRIGGER"},
        {FlxGamepadInputID::RIGHT_TRIGGER, "RIGHT_TRIGGER"},
        {FlxGamepadInputID::EXTRA_0, "EXTRA_0"},
        {FlxGamepadInputID::EXTRA_1, "EXTRA_1"},
        {FlxGamepadInputID::EXTRA_2, "EXTRA_2"},
        {FlxGamepadInputID::EXTRA_3, "EXTRA_3"},
        {FlxGamepadInputID::EXTRA_4, "EXTRA_4"},
        {FlxGamepadInputID::EXTRA_5, "EXTRA_5"},
        {FlxGamepadInputID::LEFT_ANALOG_STICK, "LEFT_ANALOG_STICK"},
        {FlxGamepadInputID::RIGHT_ANALOG_STICK, "RIGHT_ANALOG_STICK"},
        {FlxGamepadInputID::LEFT_STICK_DIGITAL_UP, "LEFT_STICK_DIGITAL_UP"},
        {FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT, "LEFT_STICK_DIGITAL_RIGHT"},
        {FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN, "LEFT_STICK_DIGITAL_DOWN"},
        {FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT, "LEFT_STICK_DIGITAL_LEFT"},
        {FlxGamepadInputID::RIGHT_STICK_DIGITAL_UP, "RIGHT_STICK_DIGITAL_UP"},
        {FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT, "RIGHT_STICK_DIGITAL_RIGHT"},
        {FlxGamepadInputID::RIGHT_STICK_DIGITAL_DOWN, "RIGHT_STICK_DIGITAL_DOWN"},
        {FlxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT, "RIGHT_STICK_DIGITAL_LEFT"},
    };
    return table;
}
}  // namespace

// The end test relies on names() returning the same map each time, as iterators of two different
// maps must not be compared.
std::string FlxGamepadInputID::toString(int id) {
    auto it = names().find(id);
    return it == names().end() ? std::string() : it->second;
}

// The map is keyed by id, so a name is found by walking the entries. The match is exact and
// case-sensitive: "DPAD_UP" is found, "dpad_up" gives NONE. The text "NONE" has no row and reaches
// the same result through the fallback.
int FlxGamepadInputID::fromString(const std::string& name) {
    for (const auto& [id, text] : names())
        if (text == name) return id;
    return NONE;
}
