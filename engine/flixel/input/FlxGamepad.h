#pragma once
// One connected game controller: button states by FlxGamepadInputID, the
// sticks' axes and their digital readings.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxInputState.h"

class FlxGamepad : public Object {
public:
    explicit FlxGamepad(int id) : id(id) {}

    // The slot in FlxG.gamepads (lowest free id at connection).
    const int id;
    bool connected = true;
    // Axis readings closer to zero than this report 0.
    double deadZone = 0.15;

    // Button input ids; ANY asks every input.
    bool pressed(int input) const { return checkStatus(input, FlxInputState::PRESSED); }
    bool justPressed(int input) const { return checkStatus(input, FlxInputState::JUST_PRESSED); }
    bool justReleased(int input) const { return checkStatus(input, FlxInputState::JUST_RELEASED); }
    bool released(int input) const { return checkStatus(input, FlxInputState::RELEASED); }
    bool checkStatus(int input, FlxInputState asked) const;
    bool anyPressed(const std::vector<int>& inputs) const;
    bool anyJustPressed(const std::vector<int>& inputs) const;
    bool anyJustReleased(const std::vector<int>& inputs) const;
    // Any button in the state (PRESSED by default).
    bool anyButton(FlxInputState asked = FlxInputState::PRESSED) const { return checkStatus(-2, asked); }

    // -1..1 with the dead zone applied; stick is LEFT_ANALOG_STICK or
    // RIGHT_ANALOG_STICK (anything else reads 0).
    double getXAxis(int stick) const;
    double getYAxis(int stick) const;

    // Device events, already translated to the engine's ids.
    void handleButton(int input, bool down);
    void handleAxis(int axis, double value);
    // End of a step: the "just" states settle.
    void advance();
    // Focus loss or disconnection: every held input reports just-released.
    void releaseAll();

    // Serial of the last button or axis change (FlxG.gamepads.lastActive).
    std::uint64_t lastChange() const { return lastChange_; }
    void touch(std::uint64_t serial) { lastChange_ = serial; }

private:
    void setDigital(int input, bool down);
    double axis(int index) const;

    std::array<InputButton, FlxGamepadInputID::COUNT> states_{};
    std::array<double, 6> axes_{};
    std::uint64_t lastChange_ = 0;
};
