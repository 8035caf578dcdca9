#pragma once
// FlxG.gamepads: connected game controllers by id. A controller that connects
// takes the lowest free id; a disconnection frees it. Bindings belong to ids.
#include <cstdint>
#include <map>
#include <vector>

#include "core/Object.h"
#include "flixel/input/FlxInputState.h"

class FlxGamepad;
struct PlatformEvent;

class FlxGamepadManager : public Object {
public:
    // Connection, button and axis events (the device's own number in
    // event.gamepadId; the manager maps it to an id).
    void handleEvent(const PlatformEvent& event);
    // End of a step for every pad.
    void advance();
    // Focus loss: every held input of every pad is released.
    void releaseAll();

    int numActiveGamepads() const;
    // The pad with this id, null for an empty slot.
    Ref<FlxGamepad> getByID(int id) const;
    // Connected pads in id order.
    std::vector<Ref<FlxGamepad>> getActiveGamepads() const;
    // The connected pad with the lowest id, or null.
    Ref<FlxGamepad> firstActive() const;
    // The pad with the most recent button or axis change, or null.
    Ref<FlxGamepad> lastActive() const;
    // True when any button of any pad is in the state.
    bool anyButton(FlxInputState asked = FlxInputState::PRESSED) const;
    // Disconnects every pad.
    void reset();

private:
    void connect(int device);
    void disconnect(int device);
    Ref<FlxGamepad> byDevice(int device) const;

    std::vector<Ref<FlxGamepad>> slots_;
    std::map<int, int> deviceToId_;
    std::uint64_t serial_ = 0;
};
