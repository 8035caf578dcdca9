#include "lua/LuaCameraCallbacks.h"

#include "PlayState.h"
#include "TambleLua.h"
#include "flixel/FlxCamera.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"

namespace {

Ref<FlxCamera> cameraNamed(const LuaArgs& args) { return TambleLua::cameraFromString(args.text(0, "null")); }

unsigned int colorOf(const LuaArgs& args) { return LuaColor::fromText(args.text(1, "null")); }

}  // namespace

// Exactly "dad" aims at the opponent; the scripts are not told of the move.
Value LuaCameraCallbacks::cameraSetTarget(TambleLua&, const LuaArgs& args) {
    if (auto state = PlayState::instance.lock()) state->moveCamera(args.text(0) == "dad");
    return Value();
}

Value LuaCameraCallbacks::cameraShake(TambleLua&, const LuaArgs& args) {
    if (auto camera = cameraNamed(args)) camera->shake(args.number(1), args.number(2));
    return Value();
}

Value LuaCameraCallbacks::cameraFlash(TambleLua&, const LuaArgs& args) {
    if (auto camera = cameraNamed(args)) camera->flash(colorOf(args), args.number(2), nullptr, args.flag(3));
    return Value();
}

Value LuaCameraCallbacks::cameraFade(TambleLua&, const LuaArgs& args) {
    if (auto camera = cameraNamed(args)) camera->fade(colorOf(args), args.number(2), false, nullptr, args.flag(3));
    return Value();
}
