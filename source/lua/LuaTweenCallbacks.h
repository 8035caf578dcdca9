#pragma once
// The callbacks of script tweens: a field of an object found by path (x, y,
// angle, alpha, zoom) or a sprite's colour, a field of one receptor, and the
// cancel. Every tween lives under its tag in the play state's
// `modchartTweens` (a new one under a tag cancels the old one without its
// event), which the pause overlay freezes and the play state's end cancels;
// when one runs to its end its tag is freed and every script hears
// "onTweenCompleted".
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaTweenCallbacks {
public:
    static Value doTweenX(TambleLua& host, const LuaArgs& args);
    static Value doTweenY(TambleLua& host, const LuaArgs& args);
    static Value doTweenAngle(TambleLua& host, const LuaArgs& args);
    static Value doTweenAlpha(TambleLua& host, const LuaArgs& args);
    static Value doTweenZoom(TambleLua& host, const LuaArgs& args);
    static Value doTweenColor(TambleLua& host, const LuaArgs& args);
    static Value noteTweenX(TambleLua& host, const LuaArgs& args);
    static Value noteTweenY(TambleLua& host, const LuaArgs& args);
    static Value noteTweenAngle(TambleLua& host, const LuaArgs& args);
    static Value noteTweenDirection(TambleLua& host, const LuaArgs& args);
    static Value noteTweenAlpha(TambleLua& host, const LuaArgs& args);
    static Value cancelTween(TambleLua& host, const LuaArgs& args);
};
