/*
 * Interpolates an angle and passes it to the target's setAngle().
 */
#include "flixel/tweens/misc/AngleTween.h"

#include "flixel/FlxObject.h"

AngleTween::AngleTween(const TweenOptions& options, Ref<Object> sprite, double fromAngle, double toAngle,
                       FlxTweenManager* manager)
    : ObjectTween(options, std::move(sprite), manager), startAngle(fromAngle), endAngle(toAngle),
      angle(fromAngle) {}

bool AngleTween::movesAnyOf(const std::vector<std::string>& fields) const { return namesAny(fields, {"angle"}); }

void AngleTween::apply(double s) {
    // Plain interpolation that does not look for the shorter way round: 350 to 10 passes 180 at s
    // = 0.5.
    angle = between(startAngle, endAngle, s);
    if (auto* object = dynamic_cast<FlxObject*>(targetRef().get())) object->setAngle(angle);
}
