#include "lua/Lua_helper.h"

#include <array>
#include <exception>
#include <span>

#include <lua.hpp>

#include "core/ScriptError.h"
#include "lua/Convert.h"
#include "lua/LuaCallbackTable.h"
#include "lua/LuaLimits.h"
#include "lua/LuaProtect.h"

namespace {

char tableKey;

// The common entry of every callback global. Holds nothing with a
// destructor, so raising the callback's error here unwinds no C++ frame.
int entry(lua_State* L) {
    std::size_t size = 0;
    const char* name = lua_tolstring(L, lua_upvalueindex(1), &size);
    int results = Lua_helper::callback_handler(L, std::string_view(name ? name : "", size));
    if (results < 0) return lua_error(L);
    return results;
}

int installJob(lua_State* L, void* data) {
    lua_pushlightuserdata(L, &tableKey);
    lua_pushlightuserdata(L, data);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

int defineJob(lua_State* L, void* data) {
    const auto* name = static_cast<const std::string*>(data);
    lua_pushlstring(L, name->data(), name->size());
    lua_pushcclosure(L, entry, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name->c_str());
    return 0;
}

// Leaves message as the error value; -1 for the entry to raise it.
int failWith(lua_State* L, std::string_view message) {
    LuaProtect::pushText(L, message);
    return -1;
}

// Keeps the thread of the running callback on the table while it runs.
class RunningThread {
public:
    RunningThread(LuaCallbackTable& table, lua_State* L) : table_(table), previous_(table.runningThread) {
        table.runningThread = L;
    }
    ~RunningThread() { table_.runningThread = previous_; }

private:
    LuaCallbackTable& table_;
    lua_State* previous_;
};

}  // namespace

bool Lua_helper::install(lua_State* L, LuaCallbackTable* table) {
    if (LuaProtect::run(L, installJob, table, 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
}

LuaCallbackTable* Lua_helper::tableOf(lua_State* L) {
    lua_pushlightuserdata(L, &tableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* table = static_cast<LuaCallbackTable*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return table;
}

bool Lua_helper::defineGlobal(lua_State* L, const std::string& name) {
    if (LuaProtect::run(L, defineJob, const_cast<std::string*>(&name), 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
}

int Lua_helper::callback_handler(lua_State* L, std::string_view name) {
    LuaCallbackTable* table = tableOf(L);
    if (!table || !table->enabled) return 0;
    auto callback = table->find(name);
    if (!callback) return 0;
    if (LuaLimits::stackExhausted()) return failWith(L, "stack overflow");
    int count = lua_gettop(L);
    if (count > MAX_ARGUMENTS) return failWith(L, "> 5 arguments is not supported");
    bool anyTable = false;
    for (int i = 1; i <= count; ++i) anyTable = anyTable || lua_type(L, i) == LUA_TTABLE;
    if (anyTable && !LuaProtect::reserve(L, Convert::STACK_NEEDED)) return failWith(L, "stack overflow");

    Value result;
    std::string error;
    bool failed = false;
    try {
        std::array<Value, MAX_ARGUMENTS> arguments;
        for (int i = 0; i < count; ++i) arguments[i] = Convert::fromLua(L, i + 1);
        std::size_t passed = static_cast<std::size_t>(std::min(count, callback->parameters));
        RunningThread running(*table, L);
        result = callback->function(std::span<const Value>(arguments.data(), passed));
    } catch (const ScriptError& e) {
        error = e.what();
        failed = true;
    } catch (const std::exception& e) {
        error = e.what();
        failed = true;
    } catch (...) {
        error = "error in callback " + std::string(name);
        failed = true;
    }
    if (failed) return failWith(L, error);
    if (result.isNull()) return 0;
    return Convert::toLua(L, result) ? 1 : 0;
}
