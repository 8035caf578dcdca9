/*
 * Builds tweens through static factories and drives a tween's run from delay to completion.
 * start() registers the tween with its manager, whose step calls update(). That turns elapsed time
 * into percent_, writeProgress() eases it into scale_ for the kind's apply(), and finishRun() then
 * repeats, keeps or destroys the tween. Callbacks can re-enter along the way, so a step remembers
 * run_ and gives up its later stages when the number has changed.
 */
#include "flixel/tweens/FlxTween.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/AngleTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"

// What a script holding a tween may read and do with it.
REFLECT_CLASS(FlxTween, "flixel.tweens.FlxTween", FlxBasic) {
    c.unlisted();
    c.noFactory();
    c.property("finished", &FlxTween::finished);
    c.property("percent", &FlxTween::percent, &FlxTween::setPercent);
    c.property("scale", &FlxTween::scale);
    c.property("executions", &FlxTween::executions);
    c.property("backward", &FlxTween::backward);
    c.field("duration", &FlxTween::duration);
    c.field("startDelay", &FlxTween::startDelay);
    c.field("loopDelay", &FlxTween::loopDelay);
    c.method("start", [](FlxTween& tween) { tween.start(); });
    c.method("cancel", &FlxTween::cancel);
}

namespace {
// A new tween of the given duration, started.
template <typename Kind>
Ref<Kind> started(Ref<Kind> tween, double duration) {
    tween->duration = duration;
    tween->start();
    return tween;
}
}  // namespace

FlxTweenManager& FlxTween::globalManager() { return FlxTweenManager::global(); }

Ref<VarTween> FlxTween::tween(const Ref<Object>& target, std::vector<TweenProperty> properties, double duration,
                              TweenOptions options) {
    return started(makeRef<VarTween>(options, target, std::move(properties)), duration);
}

Ref<VarTween> FlxTween::tween(const Ref<Object>& target, const std::vector<std::pair<std::string, double>>& values,
                              double duration, TweenOptions options) {
    std::vector<TweenProperty> properties;
    properties.reserve(values.size());
    for (const auto& [path, end] : values) properties.push_back(TweenProperty::byName(target, path, end));
    return tween(target, std::move(properties), duration, std::move(options));
}

Ref<NumTween> FlxTween::num(double from, double to, double duration, TweenOptions options,
                            std::function<void(double)> onValue) {
    return started(makeRef<NumTween>(options, from, to, std::move(onValue)), duration);
}

Ref<ColorTween> FlxTween::color(const Ref<Object>& sprite, double duration, FlxColor fromColor, FlxColor toColor,
                                TweenOptions options) {
    return started(makeRef<ColorTween>(options, sprite, fromColor, toColor), duration);
}

Ref<AngleTween> FlxTween::angle(const Ref<Object>& sprite, double fromAngle, double toAngle, double duration,
                                TweenOptions options) {
    return started(makeRef<AngleTween>(options, sprite, fromAngle, toAngle), duration);
}

void FlxTween::cancelTweensOf(const Ref<Object>& object, const std::vector<std::string>& fields) {
    FlxTweenManager::global().cancelTweensOf(object, fields);
}

FlxTween::FlxTween(const TweenOptions& options, FlxTweenManager* manager)
    : type(options.type),
      ease(options.ease),
      startDelay(options.startDelay),
      loopDelay(options.loopDelay),
      onStart(options.onStart),
      onUpdate(options.onUpdate),
      onComplete(options.onComplete) {
    FlxTweenManager& owner = manager ? *manager : FlxTweenManager::global();
    // Held weakly, since the manager owns its tweens and a strong reference back would keep both
    // alive in a cycle.
    manager_ = owner.weakSelf<FlxTweenManager>();
}

FlxTween::~FlxTween() = default;

FlxTweenManager* FlxTween::manager() const { return manager_.lock().get(); }

double FlxTween::between(double start, double end, double s) {
    // The ends are returned as given because the formula can round: from 1e16 to 1, end - start
    // becomes -1e16 and s = 1 would yield 0.
    if (s == 0) return start;
    if (s == 1) return end;
    return start + (end - start) * s;
}

// Resets the run but keeps executions_ and begun_, so a restart reuses the start values begin()
// has read. The direction comes from type again, which undoes a PINGPONG reversal.
Ref<FlxTween> FlxTween::start() {
    Ref<FlxTween> keep = selfRef();
    ++run_;
    time_ = 0;
    percent_ = 0;
    finished_ = false;
    running_ = false;
    backward_ = hasTweenFlag(type, FlxTweenType::BACKWARD);
    scale_ = backward_ ? 1 : 0;
    if (destroyed()) return keep;
    if (Ref<FlxTweenManager> owner = manager_.lock()) owner->add(keep);
    return keep;
}

void FlxTween::cancel() {
    // Counted even for an unregistered tween, so that a step still under way notices.
    ++run_;
    running_ = false;
    if (!registered_) return;
    // The manager may hold the last other reference, and remove() drops it.
    Ref<FlxTween> keep = selfRef();
    if (FlxTweenManager* owner = manager())
        owner->remove(this);
    else
        registered_ = false;
}

void FlxTween::destroy() {
    cancel();
    FlxBasic::destroy();
    active = false;
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    releaseTarget();
}

void FlxTween::fire(const TweenCallback& callback) {
    if (!callback) return;
    // A shared copy (no allocation): the callback may replace itself or
    // destroy this tween, and with it the original.
    TweenCallback call = callback;
    call(selfRef());
}

void FlxTween::update(double elapsed) {
    if (finished_ || destroyed() || !registered_) return;
    if (targetGone()) {
        cancel();
        return;
    }
    const int run = run_;
    time_ += elapsed;
    const double delay = executions_ > 0 ? loopDelay : startDelay;
    if (time_ < delay) return;
    if (!running_) {
        running_ = true;
        if (!begun_) {
            begun_ = true;
            begin();
        }
        fire(onStart);
        // onStart may have cancelled, destroyed or restarted the tween; going on would write
        // values for a run that is over.
        if (run != run_) return;
    }
    // With a delay of 0.5 and a duration of 2, time_ 1.5 gives percent_ 0.5.
    const double sinceStart = time_ - delay;
    percent_ = duration > 0 ? std::min(1.0, sinceStart / duration) : 1.0;
    writeProgress();
}

// Sets the clock so that later steps go on from here: delay 0.5, duration 2 and value 0.25 give
// time_ 1.0. Value 1 completes the run, onComplete included; a finished or unregistered tween
// stores the number without writing it.
void FlxTween::setPercent(double value) {
    if (destroyed()) return;
    // Written as a negation so that NaN also becomes 0.
    if (!(value >= 0)) value = 0;
    value = std::min(1.0, value);
    const double delay = executions_ > 0 ? loopDelay : startDelay;
    time_ = delay + value * std::max(0.0, duration);
    running_ = true;
    if (!begun_) {
        begun_ = true;
        begin();
    }
    percent_ = value;
    if (registered_ && !finished_) writeProgress();
}

void FlxTween::writeProgress() {
    const int run = run_;
    const bool done = percent_ >= 1;
    // The ease is bypassed at the end, so a custom one that misses 1 still lands on the end value.
    // Running backward, a linear percent_ of 0.25 gives scale_ 0.75.
    double eased = done ? 1.0 : (ease ? ease(percent_) : percent_);
    scale_ = backward_ ? 1 - eased : eased;
    apply(scale_);
    fire(onUpdate);
    if (done && run == run_) finishRun();
}

void FlxTween::finishRun() {
    ++executions_;
    const int run = run_;
    const bool repeats = hasTweenFlag(type, FlxTweenType::LOOPING) || hasTweenFlag(type, FlxTweenType::PINGPONG);
    // Set before onComplete, so the callback reads finished as true; a repeating tween leaves it
    // false.
    if (!repeats) finished_ = true;
    fire(onComplete);
    // A callback that restarted or cancelled the tween has decided for it.
    if (run != run_ || destroyed()) return;
    if (repeats) {
        if (hasTweenFlag(type, FlxTweenType::PINGPONG)) backward_ = !backward_;
        restartRun();
        return;
    }
    if (hasTweenFlag(type, FlxTweenType::PERSIST)) return;
    // One-shot (also BACKWARD alone): leave the manager and let go of the
    // target and callbacks; `finished` stays readable.
    destroy();
}

// Leaves begun_ set, so begin() is not called again. Time past the end is dropped: the next run
// counts from 0.
void FlxTween::restartRun() {
    ++run_;
    time_ = 0;
    percent_ = 0;
    running_ = false;
    finished_ = false;
}

// Matches on the target alone; ObjectTween narrows it by field. Without the null check, a null
// object would match a tween that has no target.
bool FlxTween::isTweenOf(const Object* object, const std::vector<std::string>& fields) const {
    (void)fields;
    return object && target() == object;
}
