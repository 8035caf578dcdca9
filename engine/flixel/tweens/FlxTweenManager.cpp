#include "flixel/tweens/FlxTweenManager.h"

void FlxTweenManager::update(double elapsed) { (void)elapsed; }
void FlxTweenManager::clear() {}

Ref<FlxTweenManager> FlxTweenManager::globalManager;

FlxTweenManager& FlxTweenManager::global() {
    if (!globalManager) globalManager = makeRef<FlxTweenManager>();
    return *globalManager;
}
