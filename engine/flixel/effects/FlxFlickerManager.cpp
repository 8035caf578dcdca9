/*
 * Holds the running flickers in a list and advances them in the order they were added. Flickers
 * take themselves out through remove() when they end, so both loops that call into them walk a
 * copy of the list.
 */
#include "flixel/effects/FlxFlickerManager.h"

#include <algorithm>

#include "flixel/effects/FlxFlicker.h"

Ref<FlxFlickerManager> FlxFlickerManager::globalManager;

FlxFlickerManager& FlxFlickerManager::global() {
    if (!globalManager) globalManager = makeRef<FlxFlickerManager>();
    return *globalManager;
}

void FlxFlickerManager::update(double elapsed) {
    // A snapshot: callbacks may start or stop any flicker.
    const std::vector<Ref<FlxFlicker>> snapshot = flickers_;
    // A flicker stopped earlier in this pass returns at once from its update(); one started in
    // this pass waits for the next.
    for (const Ref<FlxFlicker>& flicker : snapshot) flicker->update(elapsed);
}

void FlxFlickerManager::clear() {
    // The list is emptied first, so the remove() call inside each release() finds nothing to
    // erase. Objects keep the visibility they had at that moment.
    const std::vector<Ref<FlxFlicker>> snapshot = std::move(flickers_);
    flickers_.clear();
    for (const Ref<FlxFlicker>& flicker : snapshot) flicker->release();
}

void FlxFlickerManager::add(const Ref<FlxFlicker>& flicker) {
    // Rejects only the same flicker twice; FlxFlicker::flicker() is what keeps it to one per
    // object.
    if (flicker && std::find(flickers_.begin(), flickers_.end(), flicker) == flickers_.end())
        flickers_.push_back(flicker);
}

void FlxFlickerManager::remove(const FlxFlicker* flicker) {
    auto it = std::find_if(flickers_.begin(), flickers_.end(),
                           [flicker](const Ref<FlxFlicker>& f) { return f.get() == flicker; });
    if (it != flickers_.end()) flickers_.erase(it);
}

Ref<FlxFlicker> FlxFlickerManager::find(const Object* object) const {
    for (const Ref<FlxFlicker>& flicker : flickers_)
        if (flicker->isRunning() && flicker->object().get() == object) return flicker;
    return nullptr;
}
