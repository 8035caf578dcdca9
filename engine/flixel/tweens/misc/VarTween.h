#pragma once
// Moves numeric fields of one object from the values they hold when the
// tween starts (after its start delay) to their end values.
#include <string>
#include <vector>

#include "flixel/tweens/FlxTween.h"

class VarTween : public FlxTween {
public:
    VarTween(const TweenOptions& options, Ref<Object> target, std::vector<TweenProperty> properties,
             FlxTweenManager* manager = nullptr);

    const Ref<Object>& object() const { return target_; }
    // The fields being moved (those skipped at the start are left out then).
    std::vector<std::string> fieldNames() const;

    bool isTweenOf(const Object* object, const std::vector<std::string>& fields) const override;

protected:
    void begin() override;
    void apply(double s) override;
    const Object* target() const override { return target_.get(); }
    bool targetGone() const override;
    void releaseTarget() override;

private:
    void dropFields();

    struct Moving {
        TweenProperty property;
        double start = 0;
    };

    Ref<Object> target_;
    const FlxBasic* basic_ = nullptr;  // the target seen as FlxBasic, to notice destroy()
    std::vector<TweenProperty> pending_;
    std::vector<Moving> moving_;
    // While the values are written: a setter that destroys the tween must not
    // free the write it is called from, so the lists are dropped afterwards.
    bool writing_ = false;
    bool released_ = false;
};
