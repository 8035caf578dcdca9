#pragma once
// The callbacks that read the player's input in the current frame: the
// mouse's three buttons and its position for a camera, and the game's keys
// by name (the note and menu actions of the first player's controls, and
// the space key whatever the bindings say).
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaInputCallbacks {
public:
    static Value mouseClicked(TambleLua& host, const LuaArgs& args);
    static Value mousePressed(TambleLua& host, const LuaArgs& args);
    static Value mouseReleased(TambleLua& host, const LuaArgs& args);
    static Value keyJustPressed(TambleLua& host, const LuaArgs& args);
    static Value keyPressed(TambleLua& host, const LuaArgs& args);
    static Value keyReleased(TambleLua& host, const LuaArgs& args);
    static Value getMouseX(TambleLua& host, const LuaArgs& args);
    static Value getMouseY(TambleLua& host, const LuaArgs& args);
};
