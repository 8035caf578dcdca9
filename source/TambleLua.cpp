#include "TambleLua.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include <lua.hpp>

#include "app/Application.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "lua/Convert.h"
#include "lua/LuaArgs.h"
#include "lua/LuaCallDepth.h"
#include "lua/LuaCallbackIndex.h"
#include "lua/LuaCallbackTable.h"
#include "lua/LuaFiles.h"
#include "lua/LuaProtect.h"
#include "lua/LuaSandbox.h"
#include "lua/Lua_helper.h"

REFLECT_STATICS(TambleLua, "TambleLua") {
    c.staticProperty("Function_Stop", [] { return TambleLua::Function_Stop; });
    c.staticProperty("Function_Continue", [] { return TambleLua::Function_Continue; });
    c.staticProperty("CLENSE", [] { return std::string(TambleLua::CLENSE); });
}

namespace {

struct GlobalName {
    const char* name;
    int reserve;
};

int getGlobalJob(lua_State* L, void* data) {
    const auto* global = static_cast<const GlobalName*>(data);
    if (!lua_checkstack(L, global->reserve)) return luaL_error(L, "stack overflow");
    lua_getfield(L, LUA_GLOBALSINDEX, global->name);
    return 1;
}

// Assigns the value at 1 to the global.
int setGlobalJob(lua_State* L, void* data) {
    lua_setfield(L, LUA_GLOBALSINDEX, static_cast<const GlobalName*>(data)->name);
    return 0;
}

struct Text {
    const char* data;
    std::size_t size;
    const char* name;
};

int loadTextJob(lua_State* L, void* data) {
    const auto* text = static_cast<const Text*>(data);
    if (luaL_loadbufferx(L, text->data, text->size, text->name, "t") != 0) return lua_error(L);
    return 1;
}

// The text of an error value: a string or a number as it is, anything else
// by its type.
std::string errorText(lua_State* L, int index) {
    int type = lua_type(L, index);
    if (type == LUA_TSTRING) {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        return std::string(text, size);
    }
    if (type == LUA_TNUMBER) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14g", lua_tonumber(L, index));
        return buffer;
    }
    return "(error object is a " + std::string(lua_typename(L, type)) + " value)";
}

// Compiles text and runs it; the outcome is not reported.
void runPrelude(lua_State* L, std::string_view code) {
    int base = lua_gettop(L);
    Text text{code.data(), code.size(), "=CLENSE"};
    if (LuaProtect::run(L, loadTextJob, &text, 0, 1) == 0) lua_pcall(L, 0, LUA_MULTRET, 0);
    lua_settop(L, base);
}

// Compiles and runs the script file; the error text when either fails.
std::optional<std::string> runScript(lua_State* L, const std::string& path) {
    int base = lua_gettop(L);
    std::optional<std::string> error;
    if (LuaFiles::pushChunk(L, path) != 1 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) error = errorText(L, -1);
    lua_settop(L, base);
    return error;
}

}  // namespace

// Counts a call into the state and keeps it within the state's bounds; the
// outermost one then runs the finalizers that fell due, or closes a state
// whose stop arrived meanwhile. what names the call (it must outlive it).
class TambleLua::Entry {
public:
    Entry(TambleLua& host, std::string_view what) : host_(host) {
        ++host_.activeCalls_;
        ++host_.entries_;
        if (host_.limits_) bounds_.emplace(*host_.limits_, what);
    }
    ~Entry() {
        bounds_.reset();
        if (--host_.activeCalls_ > 0) return;
        if (host_.stopRequested_) host_.closeState();
        else if (!finalizersClear_) host_.runDueFinalizers();
    }
    // The call saw no finalizers waiting, and nothing ran in the state since.
    void finalizersClear() { finalizersClear_ = true; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    TambleLua& host_;
    std::optional<LuaLimits::Call> bounds_;
    bool finalizersClear_ = false;
};

TambleLua::Setup TambleLua::gameSetup() {
    return Setup{[](TambleLua& host) { host.publishGlobals(); }, [](TambleLua& host) { host.registerCallbacks(); }};
}

TambleLua::TambleLua(const std::string& script) : TambleLua(script, gameSetup()) {}

TambleLua::TambleLua(const std::string& script, const Setup& setup)
    : callbacks_(std::make_unique<LuaCallbackTable>()) {
    load(script, setup);
}

TambleLua::TambleLua(NoScript, const std::string& name)
    : scriptName(name), callbacks_(std::make_unique<LuaCallbackTable>()), double_(true) {}

TambleLua::~TambleLua() {
    if (activeCalls_ > 0) Log::trace("Script host destroyed during its own call: " + scriptName);
    closeState();
}

void TambleLua::load(const std::string& script, const Setup& setup) {
    reporting_ = setup.reporting;
    limits_ = std::make_unique<LuaLimits>(script, setup.limits);
    lua = limits_->newState();
    if (!lua) {
        fail("not enough memory");
        return;
    }
    if (!LuaProtect::install(lua) || !LuaSandbox::open(lua) || !Lua_helper::install(lua, callbacks_.get())) {
        fail("not enough memory");
        return;
    }
    if (!makeEventCaller()) {
        fail("not enough memory");
        return;
    }
    limits_->seal(lua);
    std::optional<std::string> error;
    {
        Entry entry(*this, "main chunk");
        try {
            if (setup.prepareState) setup.prepareState(lua);
            runPrelude(lua, CLENSE);
            error = runScript(lua, script);
            if (lua) LuaSandbox::closeRequire(lua);
        } catch (const std::exception& e) {
            error = std::string(e.what());
        }
    }
    if (!lua) return;
    if (error) {
        fail(*error);
        return;
    }
    scriptName = script;
    Log::trace(reporting_.loaded + script);
    accessedProps = ValueMap::make();
    try {
        if (setup.publishGlobals && active()) setup.publishGlobals(*this);
        if (setup.registerCallbacks && active()) setup.registerCallbacks(*this);
    } catch (const std::exception& e) {
        Log::trace(reporting_.caption + " " + std::string(e.what()));
    }
    call("onCreate", {});
}

void TambleLua::fail(const std::string& message) {
    if (reporting_.alertFirst) Application::window.alert(message, reporting_.caption);
    Log::trace(reporting_.caption + " " + message);
    if (!reporting_.alertFirst) Application::window.alert(message, reporting_.caption);
    closeState();
}

void TambleLua::closeState() {
    if (!lua) return;
    callbacks_->enabled = false;
    lua_State* state = lua;
    lua = nullptr;
    {
        LuaLimits::Call bounds(*limits_, "finalizers at stop");
        LuaSandbox::settleFinalizers(state);
    }
    limits_->close();
}

void TambleLua::runDueFinalizers() {
    if (!active() || !LuaSandbox::finalizersDue(lua)) return;
    ++activeCalls_;
    ++entries_;
    {
        LuaLimits::Call bounds(*limits_, "finalizers");
        LuaSandbox::runDueFinalizers(lua);
    }
    if (--activeCalls_ == 0 && stopRequested_) closeState();
}

lua_State* TambleLua::thread() const { return callbacks_->runningThread ? callbacks_->runningThread : lua; }

void TambleLua::rememberMissing(LuaEventIds::Id event) {
    if (event >= LuaEventIds::CAPACITY) return;
    if (missingAt_ != entries_) {
        missing_.reset();
        missingAt_ = entries_;
    }
    missing_.set(event);
}

Value TambleLua::call(const std::string& event, const std::vector<Value>& args) {
    const LuaEventIds::Id id = LuaEventIds::intern(event);
    if (knownMissing(id) || !active() || LuaLimits::stackExhausted()) return Value(Function_Continue);
    LuaCallDepth depth(event);
    if (!depth.allowed()) return Value(Function_Continue);
    Value result(Function_Continue);
    bool missing = false;
    const std::uint64_t before = entries_;
    {
        Entry entry(*this, event);
        lua_State* L = thread();
        int base = lua_gettop(L);
        bool finalizersClear = false;
        try {
            result = callFunction(L, id, event, args, missing, finalizersClear);
        } catch (const std::exception&) {
            result = Value(Function_Continue);
        }
        lua_settop(L, base);
        if (finalizersClear) entry.finalizersClear();
    }
    // Remembered only by the outermost call, and when nothing ran in the
    // state after the lookup (no finalizers either): within a nested call the
    // script's code that called in goes on running afterwards. Such a lookup
    // changed nothing, so it does not count as an entry: what was remembered
    // before holds still.
    if (missing && active() && activeCalls_ == 0 && entries_ == before + 1) {
        entries_ = before;
        rememberMissing(id);
    }
    return result;
}

namespace {

// What an event call needs inside its protected run. Plain data: the run
// may raise Lua errors.
struct EventCall {
    LuaEventIds::Id id;
    const char* name;
    const std::vector<Value>* args;
    bool missing = false;
    bool finalizersDue = true;
};

// Whether a value goes to the state as it is (no table to build).
bool isPlain(const Value& value) { return value.kind() <= Value::Kind::String; }

void pushPlain(lua_State* L, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Bool: lua_pushboolean(L, value.asBool()); return;
        case Value::Kind::Int: lua_pushinteger(L, value.asInt()); return;
        case Value::Kind::Float: lua_pushnumber(L, value.asFloat()); return;
        case Value::Kind::String: {
            const std::string& text = value.asString();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        default: lua_pushnil(L); return;
    }
}

// Upvalues of the event caller.
constexpr int kNames = 1;
constexpr int kFinalizerQueue = 2;

// Pushes the event's name; a name with an id is made once and kept.
void pushEventName(lua_State* L, const EventCall& call) {
    const bool kept = call.id < LuaEventIds::CAPACITY;
    if (kept) {
        lua_rawgeti(L, lua_upvalueindex(kNames), static_cast<int>(call.id) + 1);
        if (!lua_isnil(L, -1)) return;
        lua_pop(L, 1);
    }
    lua_pushstring(L, call.name);
    if (kept) {
        lua_pushvalue(L, -1);
        lua_rawseti(L, lua_upvalueindex(kNames), static_cast<int>(call.id) + 1);
    }
}

// The event caller, run protected with the EventCall as its argument: reads
// the event's global and calls it with the arguments (all plain). Leaves the
// one result, or nothing when the global is nil; afterwards looks whether
// finalizers wait.
int callEvent(lua_State* L) {
    auto* call = static_cast<EventCall*>(lua_touserdata(L, 1));
    const int count = static_cast<int>(call->args->size());
    if (!lua_checkstack(L, count + 4)) return luaL_error(L, "stack overflow");
    pushEventName(L, *call);
    lua_gettable(L, LUA_GLOBALSINDEX);
    int results = 0;
    if (lua_isnil(L, -1)) {
        call->missing = true;
    } else {
        for (const Value& argument : *call->args) pushPlain(L, argument);
        lua_call(L, count, 1);
        results = 1;
    }
    call->finalizersDue = lua_objlen(L, lua_upvalueindex(kFinalizerQueue)) > 0;
    return results;
}

int makeEventCallerJob(lua_State* L, void* data) {
    lua_createtable(L, 32, 0);
    LuaSandbox::pushFinalizerQueue(L);
    if (!lua_istable(L, -1)) return luaL_error(L, "no finalizer queue");
    lua_pushcclosure(L, callEvent, 2);
    *static_cast<int*>(data) = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

bool TambleLua::makeEventCaller() {
    int reference = LUA_NOREF;
    if (LuaProtect::run(lua, makeEventCallerJob, &reference, 0, 0) != 0 || reference == LUA_NOREF) return false;
    eventCaller_ = reference;
    return true;
}

Value TambleLua::callFunction(lua_State* L, LuaEventIds::Id id, const std::string& event,
                              const std::vector<Value>& args, bool& missing, bool& finalizersClear) {
    const int count = static_cast<int>(args.size());
    bool defined = true;
    if (std::all_of(args.begin(), args.end(), isPlain)) {
        // The usual event: one protected run reads and calls.
        EventCall call{id, event.c_str(), &args};
        lua_rawgeti(L, LUA_REGISTRYINDEX, eventCaller_);
        lua_pushlightuserdata(L, &call);
        if (lua_pcall(L, 1, 1, 0) != 0) return Value(Function_Continue);
        defined = !call.missing;
        finalizersClear = !call.finalizersDue;
    } else {
        // Tables are built outside any job (Convert), between the read and the call.
        GlobalName global{event.c_str(), count + 4};
        if (LuaProtect::run(L, getGlobalJob, &global, 0, 1) != 0) return Value(Function_Continue);
        defined = !lua_isnil(L, -1);
        if (defined) {
            for (const Value& argument : args) {
                if (!Convert::toLua(L, argument)) lua_pushnil(L);
            }
            if (lua_pcall(L, count, 1, 0) != 0) return Value(Function_Continue);
        }
    }
    // An event the script does not define answers as a failed call would,
    // without raising and catching the error (ten times the cost of a call).
    // Found by a plain read of the main state's globals (no metatable of the
    // script's own ran), it is known missing until the state runs again.
    if (!defined) {
        missing = L == lua && lua_getmetatable(L, LUA_GLOBALSINDEX) == 0;
        return Value(Function_Continue);
    }
    const int type = lua_type(L, -1);
    if (!typeIsAllowed(type)) return Value(Function_Continue);
    if (type == LUA_TTABLE) {
        // Growing the stack may collect garbage, and so queue finalizers.
        finalizersClear = false;
        if (!LuaProtect::reserve(L, Convert::STACK_NEEDED)) return Value(Function_Continue);
    }
    return Convert::fromLua(L, lua_gettop(L), type);
}

void TambleLua::set(const std::string& variable, const Value& data) {
    if (!active()) return;
    LuaCallDepth depth(variable);
    if (!depth.allowed()) return;
    Entry entry(*this, variable);
    lua_State* L = thread();
    int base = lua_gettop(L);
    GlobalName global{variable.c_str(), 0};
    if (Convert::toLua(L, data)) LuaProtect::run(L, setGlobalJob, &global, 1, 0);
    lua_settop(L, base);
}

void TambleLua::stop() {
    if (!lua) return;
    if (accessedProps) accessedProps->clear();
    if (activeCalls_ > 0) {
        stopRequested_ = true;
        callbacks_->enabled = false;
        return;
    }
    closeState();
}

bool TambleLua::getBool(const std::string& variable) {
    if (!active()) return false;
    LuaCallDepth depth(variable);
    if (!depth.allowed()) return false;
    Entry entry(*this, variable);
    lua_State* L = thread();
    int base = lua_gettop(L);
    bool result = false;
    GlobalName global{variable.c_str(), Convert::STACK_NEEDED};
    if (LuaProtect::run(L, getGlobalJob, &global, 0, 1) == 0) {
        try {
            Value value = Convert::fromLua(L, -1);
            result = !value.isNull() && Std::string(value) == "true";
        } catch (const std::exception&) {
            result = false;
        }
    }
    lua_settop(L, base);
    return result;
}

bool TambleLua::resultIsAllowed(lua_State* L, int index) { return typeIsAllowed(lua_type(L, index)); }

bool TambleLua::typeIsAllowed(int type) {
    switch (type) {
        case LUA_TNIL:
        case LUA_TBOOLEAN:
        case LUA_TNUMBER:
        case LUA_TSTRING:
        case LUA_TTABLE:
            return true;
        default:
            return false;
    }
}

void TambleLua::registerCallbacks() {
    for (const LuaCallbackRow& row : LuaCallbackIndex::rows()) {
        if (!row.implementation) continue;
        auto implementation = row.implementation;
        addCallback(row.name, row.parameters, [this, implementation](std::span<const Value> arguments) {
            return implementation(*this, LuaArgs(arguments));
        });
    }
}

void TambleLua::addCallback(const std::string& name, NativeFunction callback) {
    addCallback(name, Lua_helper::MAX_ARGUMENTS, std::move(callback));
}

void TambleLua::addCallback(const std::string& name, int parameters, NativeFunction callback) {
    callbacks_->put(name, std::move(callback), parameters);
    if (!active()) return;
    Entry entry(*this, name);
    Lua_helper::defineGlobal(thread(), name);
}
