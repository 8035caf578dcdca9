#pragma once
// The callbacks that read where an object is: its midpoint, its graphic's
// midpoint and its position on screen. The object is a script sprite, a
// script text or a field of the current instance by name; a name that finds
// nothing, or an object of the wrong kind, reads 0.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaPositionCallbacks {
public:
    static Value getMidpointX(TambleLua& host, const LuaArgs& args);
    static Value getMidpointY(TambleLua& host, const LuaArgs& args);
    static Value getGraphicMidpointX(TambleLua& host, const LuaArgs& args);
    static Value getGraphicMidpointY(TambleLua& host, const LuaArgs& args);
    static Value getScreenPositionX(TambleLua& host, const LuaArgs& args);
    static Value getScreenPositionY(TambleLua& host, const LuaArgs& args);
};
