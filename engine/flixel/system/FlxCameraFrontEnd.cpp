#include "flixel/system/FlxCameraFrontEnd.h"

void FlxCameraFrontEnd::update(double elapsed) { (void)elapsed; }
void FlxCameraFrontEnd::reset() {}
