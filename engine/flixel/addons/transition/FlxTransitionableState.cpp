#include "flixel/addons/transition/FlxTransitionableState.h"

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;
