#pragma once
// A tween: moves values from a start to an end over a duration, shaped by an
// ease. Every tween starts at once and is advanced by its manager (the global
// one unless given), independent of its owner's update.
//
// Per step, once startDelay has passed: percent = min(1, time / duration)
// (duration <= 0 reaches 1 at the first step), scale = ease(percent) (1 -
// that when running backward), the values are written, then onUpdate. At
// percent 1 the exact end values are written, then onUpdate, then onComplete
// once, then the tween's type decides what follows. cancel() and start() are
// safe from inside any callback, also the tween's own.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/tweens/TweenOptions.h"
#include "flixel/tweens/TweenProperty.h"
#include "flixel/util/FlxColor.h"

class FlxTweenManager;
class VarTween;
class NumTween;
class ColorTween;
class AngleTween;

class FlxTween : public FlxBasic {
public:
    REFLECTED_CLASS()

    // The manager the game loop advances (FlxTweenManager::global()).
    static FlxTweenManager& globalManager();

    // Moves the given fields of target to their end values. A null target
    // is allowed; a destroyed one stops the tween without touching it.
    static Ref<VarTween> tween(const Ref<Object>& target, std::vector<TweenProperty> properties, double duration = 1,
                               TweenOptions options = {});
    // The same by field name (or dotted path such as "scale.x"), in the
    // given order; fields are read and written through reflection, so
    // setters run on every step. A field that is missing or not numeric is
    // skipped with one trace; the tween still runs and completes.
    static Ref<VarTween> tween(const Ref<Object>& target, const std::vector<std::pair<std::string, double>>& values,
                               double duration = 1, TweenOptions options = {});
    // Calls onValue with the number from `from` to `to` on every step.
    static Ref<NumTween> num(double from, double to, double duration = 1, TweenOptions options = {},
                             std::function<void(double)> onValue = nullptr);
    // Tints a sprite from one colour to another (alpha channel included).
    static Ref<ColorTween> color(const Ref<Object>& sprite, double duration = 1, FlxColor fromColor = FlxColor::BLACK,
                                 FlxColor toColor = FlxColor::WHITE, TweenOptions options = {});
    // globalManager().cancelTweensOf(object, fields).
    static void cancelTweensOf(const Ref<Object>& object, const std::vector<std::string>& fields = {});

    // Turns a sprite from one angle to another.
    static Ref<AngleTween> angle(const Ref<Object>& sprite, double fromAngle, double toAngle, double duration = 1,
                                 TweenOptions options = {});

    FlxTweenType type = FlxTweenType::ONESHOT;
    EaseFunction ease;
    double duration = 1;
    double startDelay = 0;
    double loopDelay = 0;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    explicit FlxTween(const TweenOptions& options, FlxTweenManager* manager = nullptr);
    ~FlxTween() override;

    // (Re)starts from the beginning and registers with the manager.
    Ref<FlxTween> start();
    // Stops and leaves the manager without onComplete.
    void cancel();
    // cancel() and drops the target and every callback.
    void destroy() override;

    // Advances by elapsed seconds; the manager calls it for active tweens.
    void update(double elapsed) override;

    bool finished() const { return finished_; }
    // Raw progress 0..1 of the current run.
    double percent() const { return percent_; }
    // Jumps to that progress (the delay counts as passed) and writes it.
    void setPercent(double value);
    // The eased progress last written (1 - eased when running backward).
    double scale() const { return scale_; }
    // Runs completed so far.
    int executions() const { return executions_; }
    bool backward() const { return backward_; }
    // True while the tween is registered with a manager.
    bool isRunning() const { return registered_; }

    // True when this tween moves the object (any of fields, or any field when
    // fields is empty).
    virtual bool isTweenOf(const Object* object, const std::vector<std::string>& fields) const;

protected:
    // Called once, when the first run actually starts (after startDelay).
    virtual void begin() {}
    // Writes the values for the eased progress s (0 = start, 1 = end).
    virtual void apply(double s) { (void)s; }
    // The object the tween writes to (null when none).
    virtual const Object* target() const { return nullptr; }
    // True when the target was destroyed: the tween stops without touching it.
    virtual bool targetGone() const { return false; }
    // Drops the target and kind-specific callbacks.
    virtual void releaseTarget() {}

    // start + (end - start) * s, exact at s = 0 and s = 1.
    static double between(double start, double end, double s);

private:
    friend class FlxTweenManager;

    Ref<FlxTween> selfRef() { return self<FlxTween>(); }
    void writeProgress();
    void finishRun();
    void restartRun();
    void fire(const TweenCallback& callback);
    FlxTweenManager* manager() const;

    WeakRef<FlxTweenManager> manager_;
    double time_ = 0;
    double percent_ = 0;
    double scale_ = 0;
    int executions_ = 0;
    // Bumped by start() and cancel(): a callback that did either ends the
    // step of the run that called it.
    int run_ = 0;
    bool finished_ = false;
    bool running_ = false;  // the current run has passed its delay
    bool begun_ = false;    // begin() ran
    bool backward_ = false;
    bool registered_ = false;
    // Where the manager keeps this tween.
    std::size_t managerSlot_ = static_cast<std::size_t>(-1);
};
