#include "flixel/tweens/FlxTweenManager.h"

void FlxTweenManager::update(double elapsed) { (void)elapsed; }
void FlxTweenManager::clear() {}
