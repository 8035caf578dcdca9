/*
 * Blinks an object by counting flips of its `visible` flag. flicker() registers a running instance
 * with the global manager, whose update() passes elapsed time on to the instance, and flip() runs
 * once per full interval. Every ending, whether by the last flip, stop() or a destroyed object,
 * goes through release(), which unregisters the flicker and clears its object and callbacks.
 */
#include "flixel/effects/FlxFlicker.h"

#include <cmath>

#include "flixel/effects/FlxFlickerManager.h"

Ref<FlxFlicker> FlxFlicker::flicker(const Ref<FlxBasic>& object, double duration, double interval,
                                    bool endVisibility, bool forceRestart, FlickerCallback completionCallback,
                                    FlickerCallback progressCallback) {
    if (!object) return nullptr;
    FlxFlickerManager& manager = FlxFlickerManager::global();
    if (Ref<FlxFlicker> running = manager.find(object.get())) {
        if (!forceRestart) return running;
        // Unregisters the old flicker and shows the object again, so the first flip of the new one
        // hides it.
        running->stop();
    }
    auto flicker = makeRef<FlxFlicker>(object, duration, interval, endVisibility, std::move(completionCallback),
                                       std::move(progressCallback));
    manager.add(flicker);
    return flicker;
}

bool FlxFlicker::isFlickering(const Ref<FlxBasic>& object) {
    return object && FlxFlickerManager::global().find(object.get()) != nullptr;
}

void FlxFlicker::stopFlickering(const Ref<FlxBasic>& object) {
    if (!object) return;
    if (Ref<FlxFlicker> running = FlxFlickerManager::global().find(object.get())) running->stop();
}

FlxFlicker::FlxFlicker(Ref<FlxBasic> object, double duration, double interval, bool endVisibility,
                       FlickerCallback completionCallback, FlickerCallback progressCallback)
    : object_(std::move(object)),
      duration_(duration),
      interval_(interval),
      endVisibility_(endVisibility),
      completionCallback_(std::move(completionCallback)),
      progressCallback_(std::move(progressCallback)) {
    if (duration_ > 0) {
        // Whole intervals that fit the duration; a duration shorter than one
        // interval still flips once and ends, rather than never ending.
        double fitting = interval_ > 0 ? std::floor(duration_ / interval_) : 1;
        // Duration 1 with interval 0.3 gives floor(3.33) = 3 flips, ending near 0.9 seconds.
        totalFlips_ = fitting >= 1 ? static_cast<long long>(std::min(fitting, 1e15)) : 1;
    }
}

void FlxFlicker::update(double elapsed) {
    if (!running_) return;
    if (!object_ || object_->destroyed()) {
        release();
        return;
    }
    Ref<FlxFlicker> keep = self<FlxFlicker>();
    elapsed_ += elapsed;
    if (interval_ <= 0) {
        // No interval: one flip per step.
        elapsed_ = 0;
        flip();
        return;
    }
    // A long step catches up: interval 0.04 with 0.1 elapsed flips twice and carries 0.02 over.
    // running_ is tested first because release() nulls object_.
    while (running_ && elapsed_ >= interval_ && !object_->destroyed()) {
        elapsed_ -= interval_;
        flip();
    }
}

void FlxFlicker::flip() {
    object_->visible = !object_->visible;
    ++flips_;
    if (progressCallback_) {
        // A copy runs because a callback that stops its own flicker empties progressCallback_
        // while it is still executing.
        FlickerCallback call = progressCallback_;
        call(self<FlxFlicker>());
        if (!running_) return;
    }
    if (totalFlips_ > 0 && flips_ >= totalFlips_) {
        Ref<FlxBasic> object = object_;
        FlickerCallback completion = completionCallback_;
        // Released before the completion call, so that callback can start a new flicker on the
        // same object; the one it receives already has a null object().
        release();
        if (!object->destroyed()) object->visible = endVisibility_;
        if (completion) completion(self<FlxFlicker>());
    }
}

void FlxFlicker::stop() {
    if (!running_) return;
    Ref<FlxBasic> object = object_;
    release();
    if (object && !object->destroyed()) object->visible = true;
}

void FlxFlicker::release() {
    if (!running_) return;
    running_ = false;
    // The manager may hold the last reference, so this one keeps the members below valid after
    // remove().
    Ref<FlxFlicker> keep = self<FlxFlicker>();
    FlxFlickerManager::global().remove(this);
    completionCallback_ = nullptr;
    progressCallback_ = nullptr;
    object_ = nullptr;
}
