#pragma once
// Runs every active tween once per step. It holds its tweens, so a tween runs
// to its end even when nobody else keeps it. Adding and removing take constant
// time; a step copies nothing (see StepList for changes during a step).
#include <string>
#include <vector>

#include "core/Object.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/StepList.h"

class FlxTweenManager : public Object {
public:
    // The manager the game loop advances once per step (FlxTween::globalManager()).
    static Ref<FlxTweenManager> globalManager;
    static FlxTweenManager& global();

    // Advances every tween that is active; tweens added during the step start
    // with the next one, tweens cancelled earlier in the step are skipped.
    void update(double elapsed);
    // Cancels and destroys every tween without calling its callbacks (state switch).
    void clear();
    // Cancels the tweens that move object (only those moving one of fields
    // when fields is given), without their onComplete.
    void cancelTweensOf(const Ref<Object>& object, const std::vector<std::string>& fields = {});

    // Registers a tween (start() does this); adding twice is harmless.
    void add(const Ref<FlxTween>& tween);
    void remove(FlxTween* tween);

    int count() const { return static_cast<int>(tweens_.size()); }

private:
    StepList<FlxTween, &FlxTween::managerSlot_> tweens_;
};
