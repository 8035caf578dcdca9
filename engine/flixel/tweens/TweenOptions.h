#pragma once
// The options every tween constructor takes.
#include "core/Ref.h"
#include "core/SharedFunction.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTweenType.h"

class FlxTween;

// Shared: a tween's step holds its own copy of the callback it runs (a
// callback may replace itself or destroy its tween) without copying the
// function each step.
using TweenCallback = SharedFunction<void(const Ref<FlxTween>&)>;

struct TweenOptions {
    FlxTweenType type = FlxTweenType::ONESHOT;
    // Empty: linear.
    EaseFunction ease = nullptr;
    // Seconds before the first run starts (start values are read then).
    double startDelay = 0;
    // Seconds between runs of LOOPING and PINGPONG tweens.
    double loopDelay = 0;
    TweenCallback onStart = nullptr;
    TweenCallback onUpdate = nullptr;
    TweenCallback onComplete = nullptr;
};
