/*
 * Routes platform events to the right pad and answers questions across the connected pads. Two
 * lookups are chained: deviceToId_ turns a device number into an id, and the id is the index into
 * slots_. connect() and disconnect() change both together, so a mapped device has a filled slot.
 * Input from a device that has not been added is ignored. The pads draw their activity numbers
 * from one serial_, which makes them comparable in lastActive().
 */
#include "flixel/input/FlxGamepadManager.h"

#include <cmath>

#include "flixel/input/FlxGamepad.h"
#include "platform/PlatformEvent.h"

void FlxGamepadManager::handleEvent(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    switch (event.type) {
        case Type::GamepadAdded:
            connect(event.gamepadId);
            break;
        case Type::GamepadRemoved:
            disconnect(event.gamepadId);
            break;
        case Type::GamepadButton:
            if (Ref<FlxGamepad> pad = byDevice(event.gamepadId)) {
                pad->handleButton(event.button, event.down);
                pad->touch(++serial_);
            }
            break;
        case Type::GamepadAxis:
            if (Ref<FlxGamepad> pad = byDevice(event.gamepadId)) {
                pad->handleAxis(event.axis, event.axisValue);
                // A resting stick's jitter inside the dead zone is no activity.
                if (std::fabs(event.axisValue) >= pad->deadZone) pad->touch(++serial_);
            }
            break;
        default:
            break;
    }
}

void FlxGamepadManager::connect(int device) {
    // A repeated add event keeps the existing pad and its held inputs.
    if (deviceToId_.count(device)) return;
    // With slots 0 and 2 taken the scan stops at 1; without a gap it reaches size() and the vector
    // grows by one.
    int id = 0;
    while (id < static_cast<int>(slots_.size()) && slots_[static_cast<std::size_t>(id)]) ++id;
    if (id == static_cast<int>(slots_.size())) slots_.push_back(nullptr);
    slots_[static_cast<std::size_t>(id)] = makeRef<FlxGamepad>(id);
    deviceToId_[device] = id;
}

void FlxGamepadManager::disconnect(int device) {
    auto it = deviceToId_.find(device);
    if (it == deviceToId_.end()) return;
    // This is a reference, so setting it to null below empties the vector entry itself. The vector
    // keeps its length, because the other pads' ids are indexes into it.
    Ref<FlxGamepad>& slot = slots_[static_cast<std::size_t>(it->second)];
    if (slot) {
        // Code that still holds a Ref to this pad finds its inputs released and connected false.
        slot->releaseAll();
        slot->connected = false;
    }
    slot = nullptr;
    deviceToId_.erase(it);
}

Ref<FlxGamepad> FlxGamepadManager::byDevice(int device) const {
    auto it = deviceToId_.find(device);
    return it == deviceToId_.end() ? nullptr : getByID(it->second);
}

void FlxGamepadManager::advance() {
    for (const auto& pad : slots_)
        if (pad) pad->advance();
}

void FlxGamepadManager::releaseAll() {
    for (const auto& pad : slots_)
        if (pad) pad->releaseAll();
}

void FlxGamepadManager::reset() {
    // The flag is set before the slots go, since a Ref held elsewhere can outlive them.
    for (const auto& pad : slots_)
        if (pad) pad->connected = false;
    slots_.clear();
    deviceToId_.clear();
}

int FlxGamepadManager::numActiveGamepads() const {
    int n = 0;
    for (const auto& pad : slots_)
        if (pad) ++n;
    return n;
}

Ref<FlxGamepad> FlxGamepadManager::getByID(int id) const {
    if (id < 0 || id >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<std::size_t>(id)];
}

std::vector<Ref<FlxGamepad>> FlxGamepadManager::getActiveGamepads() const {
    std::vector<Ref<FlxGamepad>> pads;
    for (const auto& pad : slots_)
        if (pad) pads.push_back(pad);
    return pads;
}

Ref<FlxGamepad> FlxGamepadManager::firstActive() const {
    for (const auto& pad : slots_)
        if (pad) return pad;
    return nullptr;
}

// Serials are incremented before use and so start at 1; 0 marks a pad without activity, which is
// skipped. Of two pads at 4 and 9, the one at 9 is returned.
Ref<FlxGamepad> FlxGamepadManager::lastActive() const {
    Ref<FlxGamepad> best;
    for (const auto& pad : slots_)
        if (pad && pad->lastChange() > 0 && (!best || pad->lastChange() > best->lastChange())) best = pad;
    return best;
}

bool FlxGamepadManager::anyButton(FlxInputState asked) const {
    for (const auto& pad : slots_)
        if (pad && pad->anyButton(asked)) return true;
    return false;
}
