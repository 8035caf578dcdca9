#include "lua/LuaProtect.h"

#include <lua.hpp>

namespace {

// The registry key of the runner: the address of this variable.
char runnerKey;

struct Call {
    LuaProtect::Job job;
    void* data;
};

// The one C function every protected run goes through: argument 1 is the
// Call, the job's arguments follow.
int runner(lua_State* L) {
    auto* call = static_cast<Call*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    return call->job(L, call->data);
}

int installJob(lua_State* L) {
    lua_pushlightuserdata(L, &runnerKey);
    lua_pushcfunction(L, runner);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

struct Text {
    const char* data;
    std::size_t size;
};

int pushTextJob(lua_State* L, void* data) {
    auto* text = static_cast<Text*>(data);
    lua_pushlstring(L, text->data, text->size);
    return 1;
}

int reserveJob(lua_State* L, void* data) {
    int slots = *static_cast<int*>(data);
    if (!lua_checkstack(L, slots)) return luaL_error(L, "stack overflow");
    return 0;
}

}  // namespace

namespace LuaProtect {

bool install(lua_State* L) { return lua_cpcall(L, installJob, nullptr) == 0; }

int run(lua_State* L, Job job, void* data, int nargs, int results) {
    Call call{job, data};
    lua_pushlightuserdata(L, &runnerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_insert(L, -(nargs + 1));
    lua_pushlightuserdata(L, &call);
    lua_insert(L, -(nargs + 1));
    return lua_pcall(L, nargs + 1, results, 0);
}

bool pushText(lua_State* L, std::string_view text) {
    Text t{text.data(), text.size()};
    return run(L, pushTextJob, &t, 0, 1) == 0;
}

bool reserve(lua_State* L, int slots) {
    // The runner's own frame must hold the slots: the stack it grows is the
    // thread's, and it stays grown when the runner returns.
    int needed = slots + 2;
    if (run(L, reserveJob, &needed, 0, 0) != 0) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

}  // namespace LuaProtect
