#pragma once
// The options every tween constructor takes.
#include <functional>

#include "core/Ref.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTweenType.h"

class FlxTween;

using TweenCallback = std::function<void(const Ref<FlxTween>&)>;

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
