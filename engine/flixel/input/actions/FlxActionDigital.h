#pragma once
// A digital action: keys and buttons, each with the state it counts in.
#include <functional>

#include "flixel/input/actions/FlxAction.h"

class FlxActionDigital : public FlxAction {
public:
    using Callback = std::function<void(FlxActionDigital&)>;

    explicit FlxActionDigital(std::string name = "", Callback callback = nullptr)
        : FlxAction(std::move(name)), callback(std::move(callback)) {}

    // Called each step the action fires.
    Callback callback;

    // Appends a keyboard input for a FlxKey code.
    Ref<FlxActionInput> addKey(int key, FlxInputState trigger);
    // Appends a gamepad input for a button of the pad with gamepadID.
    Ref<FlxActionInput> addGamepad(int button, FlxInputState trigger, int gamepadID = FlxGamepadID::FIRST_ACTIVE);

    void destroy() override;

protected:
    void onTriggered() override;
};
