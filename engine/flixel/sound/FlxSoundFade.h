#pragma once
// A running volume fade of a sound (its fadeTween): linear from one volume to
// another over a duration of game time.
#include <functional>

#include "core/Object.h"

class FlxSoundFade : public Object {
public:
    FlxSoundFade(double duration, double from, double to, std::function<void()> onComplete)
        : duration(duration), from(from), to(to), onComplete(std::move(onComplete)) {}

    const double duration;
    const double from;
    const double to;
    std::function<void()> onComplete;
    double elapsed = 0;
    // False once finished or cancelled.
    bool active = true;
    bool finished = false;

    // Stops the fade where it is; its onComplete is not called.
    void cancel() {
        active = false;
        onComplete = nullptr;
    }
    // The volume after elapsed more seconds; sets finished at the end.
    double advance(double seconds) {
        elapsed += seconds > 0 ? seconds : 0;
        if (!(duration > 0) || elapsed >= duration) {
            finished = true;
            active = false;
            return to;
        }
        return from + (to - from) * (elapsed / duration);
    }
};
