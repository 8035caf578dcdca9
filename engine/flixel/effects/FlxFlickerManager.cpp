#include "flixel/effects/FlxFlickerManager.h"

void FlxFlickerManager::update(double elapsed) { (void)elapsed; }
void FlxFlickerManager::clear() {}

Ref<FlxFlickerManager> FlxFlickerManager::globalManager;

FlxFlickerManager& FlxFlickerManager::global() {
    if (!globalManager) globalManager = makeRef<FlxFlickerManager>();
    return *globalManager;
}
