#include "flixel/system/FlxSoundFrontEnd.h"

void FlxSoundFrontEnd::update(double elapsed) { (void)elapsed; }
void FlxSoundFrontEnd::destroyNonPersistent() {}
void FlxSoundFrontEnd::setMixerPaused(bool paused) { mixerPaused_ = paused; }
