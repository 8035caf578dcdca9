#pragma once
// Runs every active timer once per step. It holds its timers, so a timer runs
// to its end even when nobody else keeps it.
#include <vector>

#include "core/Object.h"

class FlxTimer;

class FlxTimerManager : public Object {
public:
    // The manager the game loop advances once per step (FlxTimer::globalManager()).
    static Ref<FlxTimerManager> globalManager;
    static FlxTimerManager& global();

    // Advances every active timer; timers started during the step begin
    // counting with the next one.
    void update(double elapsed);
    // Cancels and destroys every timer without calling its callbacks (state switch).
    void clear();

    // Registers a timer (start() does this); adding twice is harmless.
    void add(const Ref<FlxTimer>& timer);
    void remove(const FlxTimer* timer);

    int count() const { return static_cast<int>(timers_.size()); }

private:
    std::vector<Ref<FlxTimer>> timers_;
};
