#include "flixel/effects/FlxFlickerManager.h"

void FlxFlickerManager::update(double elapsed) { (void)elapsed; }
void FlxFlickerManager::clear() {}
