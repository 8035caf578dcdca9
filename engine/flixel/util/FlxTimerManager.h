#pragma once
// Runs every active timer once per step. It holds its timers, so a timer runs
// to its end even when nobody else keeps it. Adding and removing take constant
// time; a step copies nothing (see StepList for changes during a step).
#include "core/Object.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/StepList.h"

class FlxTimerManager : public Object {
public:
    // The manager the game loop advances once per step (FlxTimer::globalManager()).
    static Ref<FlxTimerManager> globalManager;
    static FlxTimerManager& global();

    // Advances every active timer; timers started during the step begin
    // counting with the next one, timers cancelled earlier in it are skipped.
    void update(double elapsed);
    // Cancels and destroys every timer without calling its callbacks (state switch).
    void clear();

    // Registers a timer (start() does this); adding twice is harmless.
    void add(const Ref<FlxTimer>& timer);
    void remove(FlxTimer* timer);

    int count() const { return static_cast<int>(timers_.size()); }

private:
    StepList<FlxTimer, &FlxTimer::managerSlot_> timers_;
};
