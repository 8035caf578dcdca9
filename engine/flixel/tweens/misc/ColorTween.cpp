/*
 * Blends two colours and writes the result to a sprite as colour and alpha.
 */
#include "flixel/tweens/misc/ColorTween.h"

#include "flixel/FlxSprite.h"

ColorTween::ColorTween(const TweenOptions& options, Ref<Object> sprite, FlxColor from, FlxColor to,
                       FlxTweenManager* manager)
    : ObjectTween(options, std::move(sprite), manager), startColor(from), endColor(to), color(from) {}

bool ColorTween::movesAnyOf(const std::vector<std::string>& fields) const {
    return namesAny(fields, {"color", "alpha"});
}

void ColorTween::apply(double s) {
    // An alpha channel going from 0 to 255 reaches 128 at s = 0.5, so setAlpha() gets about 0.502.
    color = FlxColor::interpolate(startColor, endColor, s);
    if (auto* sprite = dynamic_cast<FlxSprite*>(targetRef().get())) {
        sprite->setColor(color);
        sprite->setAlpha(color.alphaFloat());
    }
}
