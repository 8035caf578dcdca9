#include "flixel/tweens/misc/ColorTween.h"

#include <algorithm>

#include "flixel/FlxSprite.h"

ColorTween::ColorTween(const TweenOptions& options, Ref<Object> sprite, FlxColor from, FlxColor to,
                       FlxTweenManager* manager)
    : FlxTween(options, manager), startColor(from), endColor(to), color(from), target_(std::move(sprite)) {
    basic_ = dynamic_cast<const FlxBasic*>(target_.get());
}

bool ColorTween::isTweenOf(const Object* object, const std::vector<std::string>& fields) const {
    if (!FlxTween::isTweenOf(object, fields)) return false;
    return fields.empty() || std::find(fields.begin(), fields.end(), "color") != fields.end() ||
           std::find(fields.begin(), fields.end(), "alpha") != fields.end();
}

void ColorTween::apply(double s) {
    color = FlxColor::interpolate(startColor, endColor, s);
    if (auto* sprite = dynamic_cast<FlxSprite*>(target_.get())) {
        sprite->setColor(color);
        sprite->setAlpha(color.alphaFloat());
    }
}

void ColorTween::releaseTarget() {
    target_ = nullptr;
    basic_ = nullptr;
}
