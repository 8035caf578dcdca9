#pragma once
// Makes an object blink: its `visible` flips every `interval` seconds for
// `duration` seconds (0: until stopped), then takes endVisibility and the
// completion callback runs. One flicker per object at a time.
#include <functional>

#include "flixel/FlxBasic.h"

class FlxFlicker;

using FlickerCallback = std::function<void(const Ref<FlxFlicker>&)>;

class FlxFlicker : public Object {
public:
    // Starts a flicker of object. When the object already flickers:
    // forceRestart stops that one and starts anew, otherwise the call is
    // ignored and the running flicker comes back. Null for a null object.
    static Ref<FlxFlicker> flicker(const Ref<FlxBasic>& object, double duration = 1, double interval = 0.04,
                                   bool endVisibility = true, bool forceRestart = true,
                                   FlickerCallback completionCallback = nullptr,
                                   FlickerCallback progressCallback = nullptr);
    static bool isFlickering(const Ref<FlxBasic>& object);
    // Makes the object visible and ends its flicker without any callback.
    static void stopFlickering(const Ref<FlxBasic>& object);

    FlxFlicker(Ref<FlxBasic> object, double duration, double interval, bool endVisibility,
               FlickerCallback completionCallback, FlickerCallback progressCallback);

    const Ref<FlxBasic>& object() const { return object_; }
    double duration() const { return duration_; }
    double interval() const { return interval_; }
    bool endVisibility() const { return endVisibility_; }
    // Flips so far.
    int flips() const { return flips_; }
    bool isRunning() const { return running_; }

    // Advances by elapsed seconds; the manager calls it once per step.
    void update(double elapsed);
    // Makes the object visible and ends without callbacks.
    void stop();
    // Ends without touching the object and drops the callbacks (state switch).
    void release();

private:
    void flip();

    Ref<FlxBasic> object_;
    double duration_;
    double interval_;
    bool endVisibility_;
    FlickerCallback completionCallback_;
    FlickerCallback progressCallback_;
    // Flips before the end; 0: without end.
    long long totalFlips_ = 0;
    int flips_ = 0;
    double elapsed_ = 0;
    bool running_ = true;
};
