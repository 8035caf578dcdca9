/*
 * Interpolates a number and reports it to a callback.
 */
#include "flixel/tweens/misc/NumTween.h"

NumTween::NumTween(const TweenOptions& options, double from, double to, std::function<void(double)> onValue,
                   FlxTweenManager* manager)
    : FlxTween(options, manager), from_(from), to_(to), value_(from), onValue_(std::move(onValue)) {}

void NumTween::apply(double s) {
    value_ = between(from_, to_, s);
    if (onValue_) {
        // A copy is called because the callback may destroy the tween, which clears onValue_.
        auto call = onValue_;
        call(value_);
    }
}
