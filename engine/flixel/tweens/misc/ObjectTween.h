#pragma once
// A tween that writes to one object: it holds the object until it is
// released, and notices when the object (as an FlxBasic) is destroyed, so
// that the tween stops without touching it.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "flixel/tweens/FlxTween.h"

class ObjectTween : public FlxTween {
public:
    bool isTweenOf(const Object* object, const std::vector<std::string>& fields) const override;

protected:
    ObjectTween(const TweenOptions& options, Ref<Object> target, FlxTweenManager* manager);

    // The object written to (null once released).
    const Ref<Object>& targetRef() const { return target_; }
    const Object* target() const override { return target_.get(); }
    bool targetGone() const override { return basic_ && basic_->destroyed(); }
    void releaseTarget() override;
    // Whether the tween moves any of the fields (any field when none are
    // given); the kinds answer from the names they write.
    virtual bool movesAnyOf(const std::vector<std::string>& fields) const = 0;
    // Whether any of the fields is one of the names.
    static bool namesAny(const std::vector<std::string>& fields, std::initializer_list<std::string_view> names);

private:
    Ref<Object> target_;
    const FlxBasic* basic_ = nullptr;  // the target seen as FlxBasic, to notice destroy()
};
