#pragma once
// A state with the two transition skip flags. The engine has no transition
// effects of its own: it never reads or clears the flags; the game does.
// Scripts read and write both flags by name.
#include "flixel/FlxState.h"

class FlxTransitionableState : public FlxState {
public:
    REFLECTED_CLASS()

    static bool skipNextTransIn;
    static bool skipNextTransOut;
};
