#pragma once
// A timer: calls onComplete each time a loop of `time` seconds ends, for
// `loops` loops (0 or less: without end). Advanced by its manager (the global
// one unless given). cancel(), reset() and start() are safe from inside the
// timer's own callback.
#include <cstddef>
#include <functional>

#include "core/Object.h"

class FlxTimerManager;
class FlxTimer;

using TimerCallback = std::function<void(const Ref<FlxTimer>&)>;

class FlxTimer : public Object {
public:
    REFLECTED_CLASS()

    // The manager the game loop advances (FlxTimerManager::global()).
    static FlxTimerManager& globalManager();

    explicit FlxTimer(FlxTimerManager* manager = nullptr);

    // Seconds per loop.
    double time = 0;
    // Loops to run; 0 or less runs without end.
    int loops = 0;
    // False pauses the timer where it is.
    bool active = true;
    TimerCallback onComplete;

    // Starts from zero and registers with the manager; returns this timer.
    Ref<FlxTimer> start(double time = 1, TimerCallback onComplete = nullptr, int loops = 1);
    // Starts over with the same loops and callback; newTime >= 0 replaces time.
    Ref<FlxTimer> reset(double newTime = -1);
    // No further callbacks; leaves the manager.
    void cancel();
    // cancel() and drops the callback.
    void destroy();

    // Advances by elapsed seconds, running every loop that ends in the step.
    void update(double elapsed);

    bool finished() const { return finished_; }
    int elapsedLoops() const { return elapsedLoops_; }
    // loops - elapsedLoops: negative and falling for endless timers.
    int loopsLeft() const { return loops - elapsedLoops_; }
    // Seconds into the current loop.
    double elapsedTime() const { return elapsedTime_; }
    double timeLeft() const { return time - elapsedTime_; }
    // elapsedTime / time (0 for a timer without time).
    double progress() const { return time > 0 ? elapsedTime_ / time : 0; }
    bool isRunning() const { return registered_; }
    bool isDestroyed() const override { return destroyed_; }

private:
    friend class FlxTimerManager;

    void completeLoop();
    FlxTimerManager* manager() const;

    WeakRef<FlxTimerManager> manager_;
    double elapsedTime_ = 0;
    int elapsedLoops_ = 0;
    // Bumped by start(), reset() and cancel(): a callback that did any of
    // them ends the step of the loop that called it.
    int run_ = 0;
    bool finished_ = false;
    bool registered_ = false;
    bool destroyed_ = false;
    // Where the manager keeps this timer.
    std::size_t managerSlot_ = static_cast<std::size_t>(-1);
};
