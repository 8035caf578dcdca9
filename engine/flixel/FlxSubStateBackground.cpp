#include "flixel/FlxSubState.h"

// Filling the overlay's cameras belongs to the camera code; until cameras
// draw, there is nothing to fill.
void FlxSubState::drawBackground() {}
