#pragma once
// The platform's key and gamepad button codes: what the backends put into
// key and button events. The numbers are stored in saved key bindings and
// used by scripts, so they never change.

struct KeyCodes {
    static constexpr int ANY = -2;
    static constexpr int NONE = -1;
    static constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75,
                         L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86,
                         W = 87, X = 88, Y = 89, Z = 90;
    static constexpr int ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55,
                         EIGHT = 56, NINE = 57;
    static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
                         F9 = 120, F10 = 121, F11 = 122, F12 = 123;
    static constexpr int NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99, NUMPADFOUR = 100,
                         NUMPADFIVE = 101, NUMPADSIX = 102, NUMPADSEVEN = 103, NUMPADEIGHT = 104,
                         NUMPADNINE = 105;
    static constexpr int NUMPADMULTIPLY = 106, NUMPADPLUS = 107, NUMPADMINUS = 109, NUMPADPERIOD = 110;
    // Keypad "/" has a code but no name.
    static constexpr int NUMPADSLASH_CODE = 111;
    static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ALT = 18, CAPSLOCK = 20,
                         ESCAPE = 27;
    static constexpr int SPACE = 32, PAGEUP = 33, PAGEDOWN = 34, END = 35, HOME = 36;
    static constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
    static constexpr int INSERT = 45, DELETE = 46;
    static constexpr int SEMICOLON = 186, PLUS = 187, COMMA = 188, MINUS = 189, PERIOD = 190, SLASH = 191,
                         GRAVEACCENT = 192;
    static constexpr int LBRACKET = 219, BACKSLASH = 220, RBRACKET = 221, QUOTE = 222;
    static constexpr int PRINTSCREEN = 301;
};

// Gamepad inputs by their role on the pad (south A, east B, west X, north
// Y), digital readings of the sticks and the two analog sticks for axis
// queries.
struct GamepadButtons {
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
