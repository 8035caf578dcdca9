#pragma once
// Moves numeric fields of one object from the values they hold when the
// tween starts (after its start delay) to their end values.
#include <string>
#include <vector>

#include "flixel/tweens/misc/ObjectTween.h"

class VarTween : public ObjectTween {
public:
    VarTween(const TweenOptions& options, Ref<Object> target, std::vector<TweenProperty> properties,
             FlxTweenManager* manager = nullptr);

    const Ref<Object>& object() const { return targetRef(); }
    // The fields being moved (those skipped at the start are left out then).
    std::vector<std::string> fieldNames() const;

protected:
    void begin() override;
    void apply(double s) override;
    void releaseTarget() override;
    bool movesAnyOf(const std::vector<std::string>& fields) const override;

private:
    void dropFields();

    struct Moving {
        TweenProperty property;
        double start = 0;
    };

    std::vector<TweenProperty> pending_;
    std::vector<Moving> moving_;
    // While the values are written: a setter that destroys the tween must not
    // free the write it is called from, so the lists are dropped afterwards.
    bool writing_ = false;
    bool released_ = false;
};
