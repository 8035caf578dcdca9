#pragma once
// One operating-system event, already translated to the engine's codes.
#include <cstdint>
#include <string>

struct PlatformEvent {
    enum class Type {
        Quit,
        Resize,
        FocusGained,
        FocusLost,
        KeyDown,
        KeyUp,
        TextInput,
        MouseMove,
        MouseButton,
        MouseWheel,
        GamepadAdded,
        GamepadRemoved,
        GamepadButton,
        GamepadAxis,
    };
    Type type = Type::Quit;
    int key = -1;          // KeyCodes code for key events (-1: no engine code)
    int charCode = 0;      // character of a key event, 0 when none
    bool repeat = false;   // auto-repeat key-down
    bool ctrl = false, shift = false, alt = false;
    int width = 0, height = 0;  // resize, in window pixels
    double x = 0, y = 0;        // mouse position in window pixels
    int button = 0;             // mouse button (0 left, 1 middle, 2 right) or gamepad input id
    bool down = false;          // mouse or gamepad button state
    int wheel = 0;              // wheel steps
    int gamepadId = -1;
    int axis = 0;
    double axisValue = 0;
    std::string text;           // text input (UTF-8)
};
