#pragma once
// The callbacks of a script about itself: leaving the game once the event
// being sent is over, and the rich presence line (the same conversion as
// the chart editor's scripts get).
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaHostCallbacks {
public:
    static Value close(TambleLua& host, const LuaArgs& args);
    static Value changePresence(TambleLua& host, const LuaArgs& args);
};
