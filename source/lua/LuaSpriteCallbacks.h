#pragma once
// The callbacks of script sprites: made under a tag, given graphics, frames
// and animations, placed in the draw order (behind the characters or in
// front), sized, centred, blended, put on a camera, tested for overlaps and
// read pixel by pixel. Most also reach the current instance's own sprites by
// field name. The nine older names work on script sprites only and warn.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaSpriteCallbacks {
public:
    static Value makeLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value makeAnimatedLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value makeGraphic(TambleLua& host, const LuaArgs& args);
    static Value loadGraphic(TambleLua& host, const LuaArgs& args);
    static Value loadFrames(TambleLua& host, const LuaArgs& args);
    static Value addAnimationByPrefix(TambleLua& host, const LuaArgs& args);
    static Value addAnimationByIndices(TambleLua& host, const LuaArgs& args);
    static Value objectPlayAnimation(TambleLua& host, const LuaArgs& args);
    static Value addLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value removeLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value setScrollFactor(TambleLua& host, const LuaArgs& args);
    static Value setGraphicSize(TambleLua& host, const LuaArgs& args);
    static Value scaleObject(TambleLua& host, const LuaArgs& args);
    static Value updateHitbox(TambleLua& host, const LuaArgs& args);
    static Value updateHitboxFromGroup(TambleLua& host, const LuaArgs& args);
    static Value screenCenter(TambleLua& host, const LuaArgs& args);
    static Value setObjectCamera(TambleLua& host, const LuaArgs& args);
    static Value setBlendMode(TambleLua& host, const LuaArgs& args);
    static Value objectsOverlap(TambleLua& host, const LuaArgs& args);
    static Value getPixelColor(TambleLua& host, const LuaArgs& args);

    // Deprecated names (script sprites only; the warning comes first).
    static Value luaSpriteMakeGraphic(TambleLua& host, const LuaArgs& args);
    static Value luaSpriteAddAnimationByPrefix(TambleLua& host, const LuaArgs& args);
    static Value luaSpriteAddAnimationByIndices(TambleLua& host, const LuaArgs& args);
    static Value luaSpritePlayAnimation(TambleLua& host, const LuaArgs& args);
    static Value setLuaSpriteCamera(TambleLua& host, const LuaArgs& args);
    static Value setLuaSpriteScrollFactor(TambleLua& host, const LuaArgs& args);
    static Value scaleLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value getPropertyLuaSprite(TambleLua& host, const LuaArgs& args);
    static Value setPropertyLuaSprite(TambleLua& host, const LuaArgs& args);
};
