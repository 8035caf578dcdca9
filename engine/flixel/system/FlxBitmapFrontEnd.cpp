#include "flixel/system/FlxBitmapFrontEnd.h"

void FlxBitmapFrontEnd::clearUnused() {}
