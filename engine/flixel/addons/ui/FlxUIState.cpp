/*
 * Checks the text focus before the base state's update runs.
 */
#include "flixel/addons/ui/FlxUIState.h"

#include "flixel/addons/ui/FlxUI.h"

void FlxUIState::update(double elapsed) {
    FlxUI::checkTextFocus();
    FlxTransitionableState::update(elapsed);
}
