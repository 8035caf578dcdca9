#include "flixel/util/FlxTimer.h"

#include "core/ClassBuilder.h"
#include "flixel/util/FlxTimerManager.h"

#include <cmath>

namespace {
// The most loops one timer completes in one step.
constexpr int MAX_LOOPS_PER_STEP = 1000;
}  // namespace

// What a script holding a timer may read and do with it.
REFLECT_CLASS(FlxTimer, "flixel.util.FlxTimer", Object) {
    c.unlisted();
    c.noFactory();
    c.field("time", &FlxTimer::time);
    c.field("loops", &FlxTimer::loops);
    c.field("active", &FlxTimer::active);
    c.property("finished", &FlxTimer::finished);
    c.property("elapsedLoops", &FlxTimer::elapsedLoops);
    c.property("loopsLeft", &FlxTimer::loopsLeft);
    c.property("elapsedTime", &FlxTimer::elapsedTime);
    c.property("timeLeft", &FlxTimer::timeLeft);
    c.property("progress", &FlxTimer::progress);
    c.method("reset", [](FlxTimer& timer, double newTime) { timer.reset(newTime); }, {-1.0});
    c.method("cancel", &FlxTimer::cancel);
}

FlxTimerManager& FlxTimer::globalManager() { return FlxTimerManager::global(); }

FlxTimer::FlxTimer(FlxTimerManager* manager) {
    FlxTimerManager& owner = manager ? *manager : FlxTimerManager::global();
    manager_ = owner.weakSelf<FlxTimerManager>();
}

FlxTimerManager* FlxTimer::manager() const { return manager_.lock().get(); }

Ref<FlxTimer> FlxTimer::start(double newTime, TimerCallback callback, int newLoops) {
    Ref<FlxTimer> keep = self<FlxTimer>();
    ++run_;
    time = newTime;
    loops = newLoops;
    onComplete = std::move(callback);
    elapsedTime_ = 0;
    elapsedLoops_ = 0;
    finished_ = false;
    if (destroyed_) return keep;
    if (Ref<FlxTimerManager> owner = manager_.lock()) owner->add(keep);
    return keep;
}

Ref<FlxTimer> FlxTimer::reset(double newTime) {
    TimerCallback callback = onComplete;
    return start(newTime >= 0 ? newTime : time, std::move(callback), loops);
}

void FlxTimer::cancel() {
    ++run_;
    if (!registered_) return;
    Ref<FlxTimer> keep = self<FlxTimer>();
    if (FlxTimerManager* owner = manager())
        owner->remove(this);
    else
        registered_ = false;
}

void FlxTimer::destroy() {
    cancel();
    destroyed_ = true;
    onComplete = nullptr;
}

void FlxTimer::update(double elapsed) {
    if (finished_ || !registered_) return;
    Ref<FlxTimer> keep = self<FlxTimer>();
    const int run = run_;
    elapsedTime_ += elapsed;
    if (time <= 0) {
        // A timer without time ends one loop per step.
        elapsedTime_ = 0;
        completeLoop();
    } else {
        int loopsThisStep = 0;
        while (elapsedTime_ >= time && active && !finished_ && run == run_) {
            if (loopsThisStep == MAX_LOOPS_PER_STEP) {
                // A tiny interval (a script's 1e-12 s) would loop billions of
                // times in one step: the loops past the cap are skipped.
                elapsedTime_ = std::fmod(elapsedTime_, time);
                break;
            }
            elapsedTime_ -= time;
            ++loopsThisStep;
            completeLoop();
        }
    }
    // Leave the manager only when no callback started the timer again.
    if (run == run_ && finished_) cancel();
}

void FlxTimer::completeLoop() {
    ++elapsedLoops_;
    if (loops > 0 && elapsedLoops_ >= loops) finished_ = true;
    if (!onComplete) return;
    // A copy: the callback may destroy this timer and with it the original.
    TimerCallback call = onComplete;
    call(self<FlxTimer>());
}
