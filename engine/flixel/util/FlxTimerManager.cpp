#include "flixel/util/FlxTimerManager.h"

void FlxTimerManager::update(double elapsed) { (void)elapsed; }
void FlxTimerManager::clear() {}

Ref<FlxTimerManager> FlxTimerManager::globalManager;

FlxTimerManager& FlxTimerManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTimerManager>();
    return *globalManager;
}
