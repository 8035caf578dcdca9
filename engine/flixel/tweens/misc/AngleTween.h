#pragma once
// Turns an object (sprites, groups of sprites): angle = from + (to - from) *
// eased progress, through setAngle. A target without an angle (or none) runs
// and completes without anything being written.
#include "flixel/tweens/misc/ObjectTween.h"

class AngleTween : public ObjectTween {
public:
    AngleTween(const TweenOptions& options, Ref<Object> sprite, double fromAngle, double toAngle,
               FlxTweenManager* manager = nullptr);

    double startAngle;
    double endAngle;
    // The angle written last.
    double angle;

    const Ref<Object>& sprite() const { return targetRef(); }

protected:
    void apply(double s) override;
    bool movesAnyOf(const std::vector<std::string>& fields) const override;
};
