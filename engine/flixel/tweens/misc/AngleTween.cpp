#include "flixel/tweens/misc/AngleTween.h"

#include <algorithm>

#include "flixel/FlxObject.h"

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
    if (auto* object = dynamic_cast<FlxObject*>(target_.get())) object->setAngle(angle);
}

void AngleTween::releaseTarget() {
    target_ = nullptr;
    basic_ = nullptr;
}
