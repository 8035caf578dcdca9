#pragma once
// A state with the two transition skip flags and the transitions it was made
// with. The engine has no transition effects of its own: it never reads or
// clears the flags, nor plays transIn / transOut; the game does what it wants.
// Scripts read and write both flags by name.
#include "flixel/FlxState.h"
#include "flixel/addons/transition/TransitionData.h"

class FlxTransitionableState : public FlxState {
public:
    REFLECTED_CLASS()

    static bool skipNextTransIn;
    static bool skipNextTransOut;

    // Null unless the state was made with them.
    Ref<TransitionData> transIn;
    Ref<TransitionData> transOut;

    FlxTransitionableState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr)
        : transIn(std::move(transIn)), transOut(std::move(transOut)) {}
};
