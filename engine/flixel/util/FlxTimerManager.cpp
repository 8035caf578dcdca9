#include "flixel/util/FlxTimerManager.h"

#include <algorithm>

#include "flixel/util/FlxTimer.h"

Ref<FlxTimerManager> FlxTimerManager::globalManager;

FlxTimerManager& FlxTimerManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTimerManager>();
    return *globalManager;
}

void FlxTimerManager::update(double elapsed) {
    // A snapshot: callbacks may start, cancel or destroy any timer.
    const std::vector<Ref<FlxTimer>> snapshot = timers_;
    for (const Ref<FlxTimer>& timer : snapshot) {
        if (!timer->registered_ || timer->manager() != this) continue;
        if (timer->active) timer->update(elapsed);
    }
}

void FlxTimerManager::clear() {
    const std::vector<Ref<FlxTimer>> snapshot = std::move(timers_);
    timers_.clear();
    for (const Ref<FlxTimer>& timer : snapshot) {
        timer->registered_ = false;
        timer->destroy();
    }
}

void FlxTimerManager::add(const Ref<FlxTimer>& timer) {
    if (!timer) return;
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
    timer->registered_ = true;
}

void FlxTimerManager::remove(const FlxTimer* timer) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [timer](const Ref<FlxTimer>& t) { return t.get() == timer; });
    if (it == timers_.end()) return;
    Ref<FlxTimer> keep = *it;
    timers_.erase(it);
    keep->registered_ = false;
}
