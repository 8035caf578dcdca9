#pragma once
// Tints a sprite: on every step its colour becomes the four channels
// interpolated one by one (rounded, halves up) and its alpha the interpolated
// alpha channel / 255. A target that is not a sprite (or none) runs and
// completes without anything being written.
#include "flixel/tweens/misc/ObjectTween.h"

class ColorTween : public ObjectTween {
public:
    ColorTween(const TweenOptions& options, Ref<Object> sprite, FlxColor from, FlxColor to,
               FlxTweenManager* manager = nullptr);

    FlxColor startColor;
    FlxColor endColor;
    // The colour written last.
    FlxColor color;

    const Ref<Object>& sprite() const { return targetRef(); }

protected:
    void apply(double s) override;
    bool movesAnyOf(const std::vector<std::string>& fields) const override;
};
