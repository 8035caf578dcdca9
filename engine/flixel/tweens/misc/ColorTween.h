#pragma once
// Tints a sprite: on every step its colour becomes the four channels
// interpolated one by one (rounded, halves up) and its alpha the interpolated
// alpha channel / 255. A target that is not a sprite (or none) runs and
// completes without anything being written.
#include "flixel/tweens/FlxTween.h"

class ColorTween : public FlxTween {
public:
    ColorTween(const TweenOptions& options, Ref<Object> sprite, FlxColor from, FlxColor to,
               FlxTweenManager* manager = nullptr);

    FlxColor startColor;
    FlxColor endColor;
    // The colour written last.
    FlxColor color;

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
