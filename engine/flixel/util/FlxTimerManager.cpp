/*
 * Keeps timers in a StepList and sets registered_ alongside membership, which the timer's own
 * cancel() and update() rely on.
 */
#include "flixel/util/FlxTimerManager.h"

Ref<FlxTimerManager> FlxTimerManager::globalManager;

FlxTimerManager& FlxTimerManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTimerManager>();
    return *globalManager;
}

void FlxTimerManager::update(double elapsed) {
    // Callbacks may start, cancel or destroy any timer during the walk.
    timers_.walk([elapsed](const Ref<FlxTimer>& timer) {
        if (timer->registered_ && timer->active) timer->update(elapsed);
    });
}

void FlxTimerManager::clear() {
    for (const Ref<FlxTimer>& timer : timers_.takeAll()) {
        // Cleared first so that the cancel() inside destroy() returns early; takeAll() has already
        // emptied the list.
        timer->registered_ = false;
        timer->destroy();
    }
}

void FlxTimerManager::add(const Ref<FlxTimer>& timer) {
    if (!timer) return;
    timers_.add(timer);
    timer->registered_ = true;
}

void FlxTimerManager::remove(FlxTimer* timer) {
    if (!timer || !timers_.contains(*timer)) return;
    // Precedes the list removal, which may release the last reference to the timer.
    timer->registered_ = false;
    timers_.remove(*timer);
}
