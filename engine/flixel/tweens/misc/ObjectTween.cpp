/*
 * Adds a held target to the base tween and answers whether it moves a given object and fields.
 */
#include "flixel/tweens/misc/ObjectTween.h"

#include <algorithm>
#include <utility>

ObjectTween::ObjectTween(const TweenOptions& options, Ref<Object> target, FlxTweenManager* manager)
    : FlxTween(options, manager), target_(std::move(target)) {
    // Null without a target or when it is not an FlxBasic; targetGone() then stays false. The raw
    // pointer relies on target_ holding the object, so releaseTarget() clears both.
    basic_ = dynamic_cast<const FlxBasic*>(target_.get());
}

bool ObjectTween::isTweenOf(const Object* object, const std::vector<std::string>& fields) const {
    return FlxTween::isTweenOf(object, fields) && (fields.empty() || movesAnyOf(fields));
}

void ObjectTween::releaseTarget() {
    target_ = nullptr;
    basic_ = nullptr;
}

bool ObjectTween::namesAny(const std::vector<std::string>& fields, std::initializer_list<std::string_view> names) {
    return std::any_of(fields.begin(), fields.end(), [names](const std::string& field) {
        return std::find(names.begin(), names.end(), field) != names.end();
    });
}
