#include "flixel/tweens/misc/AngleTween.h"

#include <algorithm>

AngleTween::AngleTween(const TweenOptions& options, Ref<Object> sprite, double fromAngle, double toAngle,
                       FlxTweenManager* manager)
    : FlxTween(options, manager), startAngle(fromAngle), endAngle(toAngle), angle(fromAngle),
      target_(std::move(sprite)) {
    basic_ = dynamic_cast<const FlxBasic*>(target_.get());
}

bool AngleTween::isTweenOf(const Object* object, const std::vector<std::string>& fields) const {
    if (!FlxTween::isTweenOf(object, fields)) return false;
    return fields.empty() || std::find(fields.begin(), fields.end(), "angle") != fields.end();
}

void AngleTween::apply(double s) {
    angle = between(startAngle, endAngle, s);
    // Sprites are written once the sprite class exists; until then the tween
    // only reports its angle (onUpdate reads `angle`).
}

void AngleTween::releaseTarget() {
    target_ = nullptr;
    basic_ = nullptr;
}
