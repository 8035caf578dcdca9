#include "flixel/util/FlxTimerManager.h"

void FlxTimerManager::update(double elapsed) { (void)elapsed; }
void FlxTimerManager::clear() {}
