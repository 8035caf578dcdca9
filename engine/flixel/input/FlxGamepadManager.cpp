#include "flixel/input/FlxGamepadManager.h"

#include "platform/PlatformEvent.h"

void FlxGamepadManager::handleEvent(const PlatformEvent& event) { (void)event; }
void FlxGamepadManager::advance() {}
void FlxGamepadManager::releaseAll() {}
