/*
 * Gives the two static skip flags their storage, both initially false, and registers them for
 * reflection under their own names.
 */
#include "flixel/addons/transition/FlxTransitionableState.h"

#include "core/ClassBuilder.h"

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

REFLECT_CLASS(FlxTransitionableState, "flixel.addons.transition.FlxTransitionableState", FlxState) {
    c.staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn);
    c.staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
}
