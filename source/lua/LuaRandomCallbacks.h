#pragma once
// The callbacks that draw from the engine's global generator: whole numbers
// and numbers from a range, each with a list of values to leave out (a text
// of comma-separated numbers), and a chance in percent.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaRandomCallbacks {
public:
    static Value getRandomInt(TambleLua& host, const LuaArgs& args);
    static Value getRandomFloat(TambleLua& host, const LuaArgs& args);
    static Value getRandomBool(TambleLua& host, const LuaArgs& args);
};
