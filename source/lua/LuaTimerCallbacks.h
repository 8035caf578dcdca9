#pragma once
// The callbacks of script timers: started under a tag in the play state's
// `modchartTimers` (a new one under a tag cancels the old one without its
// event) and cancelled. Each ended loop tells every script
// ("onTimerCompleted" with the tag, the loop count and the loops left); the
// last loop frees the tag first.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaTimerCallbacks {
public:
    static Value runTimer(TambleLua& host, const LuaArgs& args);
    static Value cancelTimer(TambleLua& host, const LuaArgs& args);
};
