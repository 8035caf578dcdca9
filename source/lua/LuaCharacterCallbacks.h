#pragma once
// The callbacks that move the three characters (through the groups they
// stand in) and make them sing or dance, by name: "gf" or "girlfriend",
// "dad", "opponent" (only for the positions), anything else the player.
// They always act on the running play state; a character or group that is
// not there (no girlfriend on the stage, a field a script emptied) makes the
// call do nothing and read 0.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaCharacterCallbacks {
public:
    static Value getCharacterX(TambleLua& host, const LuaArgs& args);
    static Value setCharacterX(TambleLua& host, const LuaArgs& args);
    static Value getCharacterY(TambleLua& host, const LuaArgs& args);
    static Value setCharacterY(TambleLua& host, const LuaArgs& args);
    static Value characterPlayAnim(TambleLua& host, const LuaArgs& args);
    static Value characterDance(TambleLua& host, const LuaArgs& args);
};
