#pragma once
// Protected work on a Lua state.
//
// Any Lua API call that can allocate can also raise a Lua error: an
// allocation may run a script's failing __gc, and metamethods run script
// code. An error that reaches no protected call ends the process, and a Lua
// error must never unwind through a C++ frame that owns objects. So the host
// does such work only inside LuaProtect::run, in small job functions that
// hold nothing with a destructor; C++ code around them uses only the calls
// that never raise (reading values, pushing numbers, lua_pcall itself).
#include <string_view>

struct lua_State;

namespace LuaProtect {

// A job: pushes its results and returns their number. It may raise Lua
// errors, so it holds no C++ object with a destructor.
using Job = int (*)(lua_State* L, void* data);

// Stores the runner in the state's registry. Call once, right after the
// state is created; false when the state ran out of memory.
bool install(lua_State* L);

// Runs job(L, data) in protected mode with the nargs values on top of the
// stack as its arguments (at 1..nargs of its frame). Returns the Lua status:
// 0 with `results` values left (LUA_MULTRET: all of them), otherwise the
// error value is left instead (one value). Needs two free stack slots.
int run(lua_State* L, Job job, void* data, int nargs, int results);

// Pushes a string; on failure (out of memory) leaves the error value
// instead and returns false. Exactly one value is pushed either way.
bool pushText(lua_State* L, std::string_view text);

// Makes sure `slots` more values fit on the stack; false when they do not.
bool reserve(lua_State* L, int slots);

}  // namespace LuaProtect
