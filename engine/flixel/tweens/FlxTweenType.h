#pragma once
// How a tween behaves when it reaches its end. BACKWARD may be combined with
// the others (LOOPING | BACKWARD); alone it is a one-shot run from end to start.
enum class FlxTweenType : int {
    PERSIST = 1,   // stays with its manager, finished; start() runs it again
    LOOPING = 2,   // starts over after loopDelay, onComplete per loop
    PINGPONG = 4,  // like LOOPING, reversing direction every run
    ONESHOT = 8,   // runs once and is removed (the default)
    BACKWARD = 16, // runs from the end values to the start values
};

constexpr FlxTweenType operator|(FlxTweenType a, FlxTweenType b) {
    return static_cast<FlxTweenType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool hasTweenFlag(FlxTweenType type, FlxTweenType flag) {
    return (static_cast<int>(type) & static_cast<int>(flag)) != 0;
}
