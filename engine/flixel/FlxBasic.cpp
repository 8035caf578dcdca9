#include "flixel/FlxBasic.h"

void FlxBasic::destroy() {
    destroyed_ = true;
    exists = false;
    alive = false;
}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}
