#pragma once
// Turns an object (sprites, groups of sprites): angle = from + (to - from) *
// eased progress, through setAngle. A target without an angle (or none) runs
// and completes without anything being written.
#include "flixel/tweens/FlxTween.h"

class AngleTween : public FlxTween {
public:
    AngleTween(const TweenOptions& options, Ref<Object> sprite, double fromAngle, double toAngle,
               FlxTweenManager* manager = nullptr);

    double startAngle;
    double endAngle;
    // The angle written last.
    double angle;

    const Ref<Object>& sprite() const { return target_; }
    bool isTweenOf(const Object* object, const std::vector<std::string>& fields) const override;

protected:
    void apply(double s) override;
    const Object* target() const override { return target_.get(); }
    bool targetGone() const override { return basic_ && basic_->destroyed(); }
    void releaseTarget() override;

private:
    Ref<Object> target_;
    const FlxBasic* basic_ = nullptr;
};
