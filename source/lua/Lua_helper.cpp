#include "lua/Lua_helper.h"

#include <algorithm>
#include <exception>
#include <new>
#include <span>

#include <lua.hpp>

#include "core/ScriptError.h"
#include "lua/Convert.h"
#include "lua/LuaCallbackTable.h"
#include "lua/LuaLimits.h"
#include "lua/LuaProtect.h"

namespace {

char tableKey;

using Slot = LuaCallbackTable::Slot;

// Runs the callback in slot for the script's call on thread L; name is
// read only when needed. Results as callback_handler's.
template <class Name>
int runCallback(lua_State* L, const Slot* slot, const Name& name);

// The name of the running callback global: its first upvalue.
struct UpvalueName {
    lua_State* L;
    std::string_view operator()() const {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, lua_upvalueindex(1), &size);
        return {text ? text : "", size};
    }
};

// The common entry of every callback global: its upvalues are the callback's
// name and the name's slot in its host's table. Holds nothing with a
// destructor, so raising the callback's error here unwinds no C++ frame.
int entry(lua_State* L) {
    const auto* slot = static_cast<const Slot*>(lua_touserdata(L, lua_upvalueindex(2)));
    int results = runCallback(L, slot, UpvalueName{L});
    if (results < 0) return lua_error(L);
    return results;
}

int installJob(lua_State* L, void* data) {
    lua_pushlightuserdata(L, &tableKey);
    lua_pushlightuserdata(L, data);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

struct Definition {
    const std::string* name;
    const Slot* slot;
};

int defineJob(lua_State* L, void* data) {
    const auto* definition = static_cast<const Definition*>(data);
    const std::string& name = *definition->name;
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlightuserdata(L, const_cast<Slot*>(definition->slot));
    lua_pushcclosure(L, entry, 2);
    lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
    return 0;
}

// Leaves message as the error value; -1 for the entry to raise it.
int failWith(lua_State* L, std::string_view message) {
    LuaProtect::pushText(L, message);
    return -1;
}

// The script's arguments as game values, made in place: a callback takes
// at most MAX_ARGUMENTS, and most take one or two.
class Arguments {
public:
    Arguments() = default;
    ~Arguments() {
        // Nulls, Bools and numbers hold nothing to free: most arguments.
        for (int i = count_; i-- > 0;)
            if (at(i).kind() > Value::Kind::Float) at(i).~Value();
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Converts the value at index, of that type (the next argument).
    void read(lua_State* L, int index, int type, Convert::TextCache& texts) {
        new (&storage_[count_]) Value(Convert::fromLua(L, index, type, &texts));
        ++count_;
    }
    std::span<const Value> first(std::size_t n) const {
        return {std::launder(reinterpret_cast<const Value*>(storage_)), n};
    }

private:
    Value& at(int i) { return *std::launder(reinterpret_cast<Value*>(&storage_[i])); }

    struct alignas(Value) Place {
        unsigned char bytes[sizeof(Value)];
    };
    Place storage_[Lua_helper::MAX_ARGUMENTS];
    int count_ = 0;
};

template <class Name>
int runCallback(lua_State* L, const Slot* slot, const Name& name) {
    if (!slot || !slot->table->enabled) return 0;
    LuaCallbackTable& table = *slot->table;
    // A callback may replace itself while it runs: Running below keeps the
    // replaced one alive.
    const LuaCallbackTable::Callback* callback = slot->callback.get();
    if (!callback) return 0;
    if (LuaLimits::stackExhausted()) return failWith(L, "stack overflow");
    int count = lua_gettop(L);
    if (count > Lua_helper::MAX_ARGUMENTS) return failWith(L, "> 5 arguments is not supported");
    int types[Lua_helper::MAX_ARGUMENTS];
    bool anyTable = false;
    for (int i = 0; i < count; ++i) {
        types[i] = lua_type(L, i + 1);
        anyTable = anyTable || types[i] == LUA_TTABLE;
    }
    if (anyTable && !LuaProtect::reserve(L, Convert::STACK_NEEDED)) return failWith(L, "stack overflow");

    Value result;
    try {
        Arguments arguments;
        for (int i = 0; i < count; ++i) arguments.read(L, i + 1, types[i], table.texts);
        std::size_t passed = static_cast<std::size_t>(std::min(count, callback->parameters));
        LuaCallbackTable::Running running(table, L);
        result = callback->function(arguments.first(passed));
    } catch (const ScriptError& e) {
        return failWith(L, e.what());
    } catch (const std::exception& e) {
        return failWith(L, e.what());
    } catch (...) {
        return failWith(L, "error in callback " + std::string(name()));
    }
    if (result.isNull()) return 0;
    return Convert::toLua(L, result) ? 1 : 0;
}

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
    LuaCallbackTable* table = tableOf(L);
    const Slot* slot = table ? table->slot(name) : nullptr;
    // A closure reaches its callback only through the slot.
    if (!slot) return false;
    Definition definition{&name, slot};
    if (LuaProtect::run(L, defineJob, &definition, 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
}

int Lua_helper::callback_handler(lua_State* L, std::string_view name) {
    LuaCallbackTable* table = tableOf(L);
    return runCallback(L, table ? table->slot(name) : nullptr, [name] { return name; });
}
