#pragma once
// The engine's gamepad input ids: buttons by their role on the pad (south A,
// east B, west X, north Y), digital readings of the sticks and the two
// analog sticks for axis queries.
#include <string>

class FlxGamepadInputID {
public:
    static constexpr int ANY = -2;
    static constexpr int NONE = -1;
    static constexpr int A = 0;
    static constexpr int B = 1;
    static constexpr int X = 2;
    static constexpr int Y = 3;
    static constexpr int LEFT_SHOULDER = 4;
    static constexpr int RIGHT_SHOULDER = 5;
    static constexpr int BACK = 6;
    static constexpr int START = 7;
    static constexpr int LEFT_STICK_CLICK = 8;
    static constexpr int RIGHT_STICK_CLICK = 9;
    static constexpr int GUIDE = 10;
    static constexpr int DPAD_UP = 11;
    static constexpr int DPAD_DOWN = 12;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    // Triggers pulled past half way.
    static constexpr int LEFT_TRIGGER = 15;
    static constexpr int RIGHT_TRIGGER = 16;
    // Extra buttons some pads have (share/capture, paddles, touch pad click).
    static constexpr int EXTRA_0 = 17;
    static constexpr int EXTRA_1 = 18;
    static constexpr int EXTRA_2 = 19;
    static constexpr int EXTRA_3 = 20;
    static constexpr int EXTRA_4 = 21;
    static constexpr int EXTRA_5 = 22;
    // The analog sticks, for getXAxis / getYAxis.
    static constexpr int LEFT_ANALOG_STICK = 26;
    static constexpr int RIGHT_ANALOG_STICK = 27;
    // A stick pushed past half way in one direction (up = negative y).
    static constexpr int LEFT_STICK_DIGITAL_UP = 34;
    static constexpr int LEFT_STICK_DIGITAL_RIGHT = 35;
    static constexpr int LEFT_STICK_DIGITAL_DOWN = 36;
    static constexpr int LEFT_STICK_DIGITAL_LEFT = 37;
    static constexpr int RIGHT_STICK_DIGITAL_UP = 38;
    static constexpr int RIGHT_STICK_DIGITAL_RIGHT = 39;
    static constexpr int RIGHT_STICK_DIGITAL_DOWN = 40;
    static constexpr int RIGHT_STICK_DIGITAL_LEFT = 41;

    // One past the highest id that has a state.
    static constexpr int COUNT = 42;

    // The name of an id ("A", "DPAD_UP"), "" when it has none.
    static std::string toString(int id);
    // The id of a name, NONE when there is none.
    static int fromString(const std::string& name);
};

// Axis numbers of gamepad axis events.
namespace GamepadAxis {
inline constexpr int LEFT_X = 0;
inline constexpr int LEFT_Y = 1;
inline constexpr int RIGHT_X = 2;
inline constexpr int RIGHT_Y = 3;
inline constexpr int LEFT_TRIGGER = 4;
inline constexpr int RIGHT_TRIGGER = 5;
inline constexpr int COUNT = 6;
}  // namespace GamepadAxis
