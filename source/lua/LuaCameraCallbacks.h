#pragma once
// The callbacks that aim the camera at a singer and shake, flash and fade a
// camera named as the scripts name them ("camhud"/"hud", "camother"/
// "other", anything else the game camera). The effects take no completion
// callback; a fade always goes out to its colour.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaCameraCallbacks {
public:
    static Value cameraSetTarget(TambleLua& host, const LuaArgs& args);
    static Value cameraShake(TambleLua& host, const LuaArgs& args);
    static Value cameraFlash(TambleLua& host, const LuaArgs& args);
    static Value cameraFade(TambleLua& host, const LuaArgs& args);
};
