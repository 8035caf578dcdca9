#pragma once
// A state with the two transition skip flags. The engine has no transition
// effects of its own: it never reads or clears the flags; the game does.
#include "flixel/FlxState.h"

class FlxTransitionableState : public FlxState {
public:
    static bool skipNextTransIn;
    static bool skipNextTransOut;
};
