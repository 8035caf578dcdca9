#pragma once
// Moves a number from one value to another and hands it to a function on
// every step (volume fades, custom animations).
#include <functional>

#include "flixel/tweens/FlxTween.h"

class NumTween : public FlxTween {
public:
    NumTween(const TweenOptions& options, double from, double to, std::function<void(double)> onValue,
             FlxTweenManager* manager = nullptr);

    // The value written last.
    double value() const { return value_; }

protected:
    void apply(double s) override;
    void releaseTarget() override { onValue_ = nullptr; }

private:
    double from_;
    double to_;
    double value_;
    std::function<void(double)> onValue_;
};
