/*
 * Sets up the libraries a script sees in a fresh Lua state, and runs the script's finalizers when
 * the host asks. LuaSandbox::open runs openJob in protected mode: it opens the real libraries,
 * then replaces os, io, debug, jit and package with new tables and the loading functions with host
 * versions. A wrapper around a real function holds it as an upvalue, checks or rewrites the
 * arguments (paths go through LuaFiles) and passes them on with callReal. Registry entries keyed
 * by the addresses of static variables connect this setup to the later host calls, so open has to
 * succeed before those.
 */
#include "lua/LuaSandbox.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "core/Trace.h"
#include "lua/LuaFiles.h"
#include "lua/LuaProtect.h"

namespace {

#if defined(_WIN32)
constexpr const char* kOsName = "Windows";
#elif defined(__APPLE__)
constexpr const char* kOsName = "OSX";
#elif defined(__linux__)
constexpr const char* kOsName = "Linux";
#elif defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__) || defined(__DragonFly__)
constexpr const char* kOsName = "BSD";
#elif defined(__unix__)
// Linux and BSD compilers may define __unix__ too, so this test has to come after theirs.
constexpr const char* kOsName = "POSIX";
#else
constexpr const char* kOsName = "Other";
#endif

#if defined(__x86_64__) || defined(_M_X64)
// Scripts read this as jit.arch and kOsName as jit.os; both are fixed when the host is compiled,
// since the real jit table is removed.
constexpr const char* kArchName = "x64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr const char* kArchName = "x86";
#elif defined(__aarch64__)
constexpr const char* kArchName = "arm64";
#elif defined(__arm__)
constexpr const char* kArchName = "arm";
#elif defined(__powerpc__)
constexpr const char* kArchName = "ppc";
#elif defined(__mips__)
constexpr const char* kArchName = "mips";
#else
constexpr const char* kArchName = "unknown";
#endif

// Script finalizers never run inside the collector: hooks are off there, so
// nothing could stop an endless one, and an error thrown from a collection
// step is not safe everywhere. The only objects whose finalizer a script can
// choose are proxies (newproxy) and open files; their metatables are handed
// out as views whose writes turn a "__gc" into one that queues the object
// and refuse "__metatable". The host runs the queue (runDue) after its calls
// and, at stop, also the finalizers of the proxies still alive (settle), each
// protected and under the call bounds.
constexpr const char* kGuardedFinalizers = R"lua(
local newproxy, rawMetatable, setmetatable, rawset, rawget, pcall, next, file = ...
local due = {}
local finalizerOf = setmetatable({}, {__mode = "k"})
local live = setmetatable({}, {__mode = "k"})
local function enqueue(finalizer, object)
    local n = #due
    due[n + 1] = finalizer
    due[n + 2] = object
end
local function guard(real)
    local view = setmetatable({}, {
        __index = real,
        __newindex = function(_, key, value)
            if key == "__metatable" then return end
            if key == "__gc" and value ~= nil then
                local finalizer = value
                value = function(object) pcall(enqueue, finalizer, object) end
                finalizerOf[value] = finalizer
            end
            rawset(real, key, value)
        end,
        __metatable = false,
    })
    rawset(real, "__metatable", view)
end
guard(rawMetatable(file))
local function runDue()
    local n = #due
    while n > 0 do
        local finalizer, object = due[n - 1], due[n]
        due[n], due[n - 1] = nil, nil
        live[object] = nil
        pcall(finalizer, object)
        n = #due
    end
end
local function settle()
    runDue()
    local left = {}
    for proxy in next, live do left[#left + 1] = proxy end
    for i = 1, #left do
        local proxy = left[i]
        live[proxy] = nil
        local finalizer = finalizerOf[rawget(rawMetatable(proxy), "__gc")]
        if finalizer then pcall(finalizer, proxy) end
    end
    runDue()
end
local function checkedNewproxy(base)
    local proxy = newproxy(base)
    if base == true then guard(rawMetatable(proxy)) end
    if base then live[proxy] = true end
    return proxy
end
return checkedNewproxy, runDue, settle, due
)lua";

// Registry keys of the finalizer queue and the functions that run it.
char dueKey;
char runDueKey;
char settleKey;

// Marks a module whose loading is under way (require's loop check).
char loadingSentinel;
// The registry key whose true value closes require (after the main chunk).
char requireClosedKey;

// ---- Helpers with C++ objects (they raise nothing) -------------------------

// Writes the string on top of the stack as one trace line.
void traceTop(lua_State* L) {
    // The text pointer belongs to the Lua string, so the value has to stay on the stack until the
    // trace is written. A value that is neither a string nor a number gives null and is traced as
    // an empty line.
    std::size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    // hostPrint is called by Lua, so a C++ exception must end here instead of unwinding through
    // Lua's frames; the trace line is then lost.
    try {
        Log::trace(std::string_view(text ? text : "", size));
    } catch (const std::exception&) {
    }
}

// Finds and compiles module name: 1 with the chunk pushed, 0 when there is
// no such file, -1 with a compile error pushed.
int pushModuleChunk(lua_State* L, std::string_view name) {
    try {
        std::string base(name);
        for (char& c : base)
            if (c == '.') c = '/';
        // "a.b" is tried as "a/b.lua", then as "a/b/init.lua". Only a missing file moves the
        // search on, after its message is popped; a compile error in the first candidate is
        // returned at once.
        for (const std::string& candidate : {base + ".lua", base + "/init.lua"}) {
            int found = LuaFiles::pushChunk(L, candidate);
            if (found == 0) {
                lua_pop(L, 1);
                continue;
            }
            return found;
        }
        return 0;
    } catch (const std::exception&) {
        // pushText leaves exactly one value even when it fails, so the caller finds an error value
        // on top for -1 in either case.
        LuaProtect::pushText(L, "not enough memory");
        return -1;
    }
}

// ---- Host library functions (no C++ object lives in these frames) ---------

// Answers like a file that does not exist: nil, message, error number.
int missingFile(lua_State* L, int index) {
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", lua_tostring(L, index), std::strerror(ENOENT));
    lua_pushinteger(L, ENOENT);
    return 3;
}

// Calls the real function (upvalue 1) with the values on the stack.
int callReal(lua_State* L) {
    // The function goes below its arguments, as lua_call expects. The call consumes both, so
    // whatever is on the stack afterwards is the result list. The wrapper must therefore leave
    // nothing but arguments on the stack.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Takes load's four arguments (chunk, name, mode, environment) and overwrites the third with "t",
// whatever the script passed, so that only source text is accepted and precompiled bytecode is
// refused.
int hostLoad(lua_State* L) {
    lua_settop(L, 4);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    return callReal(L);
}

// Goes to the real load, not the real loadstring: with the stack cut or filled to two values, the
// pushed "t" lands in the third place, load's mode.
int hostLoadstring(lua_State* L) {
    lua_settop(L, 2);
    lua_pushliteral(L, "t");
    return callReal(L);
}

// Reports failure as nil and a message instead of raising, whether the file is missing or does not
// compile. The message is already on top, so nil is slipped in below it.
int hostLoadfile(lua_State* L) {
    std::size_t size = 0;
    const char* path = luaL_checklstring(L, 1, &size);
    int found = LuaFiles::pushChunk(L, std::string_view(path, size));
    if (found == 1) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int hostDofile(lua_State* L) {
    std::size_t size = 0;
    const char* path = luaL_checklstring(L, 1, &size);
    // Only the path stays, at index 1, which also keeps its characters alive. Everything the chunk
    // returns lies above it, hence the "- 1" in the result count.
    lua_settop(L, 1);
    if (LuaFiles::pushChunk(L, std::string_view(path, size)) != 1) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

int hostPrint(lua_State* L) {
    int count = lua_gettop(L);
    // Each argument leaves at most two values (a tab and its text), and the tostring call briefly
    // needs room for the function and its argument; the 4 covers that.
    luaL_checkstack(L, count * 2 + 4, "too many arguments to print");
    for (int i = 1; i <= count; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
    }
    // Everything above the original arguments is a piece of the line: three arguments give three
    // texts and two tabs, so five.
    int pieces = lua_gettop(L) - count;
    if (pieces == 0) lua_pushliteral(L, "");
    else lua_concat(L, pieces);
    traceTop(L);
    return 0;
}

int hostRequire(lua_State* L) {
    lua_pushlightuserdata(L, &requireClosedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // The flag is read on every call, so a copy of require that the script saved earlier is closed
    // as well.
    if (lua_toboolean(L, -1)) return luaL_error(L, "require is only available while the script starts");
    lua_pop(L, 1);
    std::size_t size = 0;
    const char* name = luaL_checklstring(L, 1, &size);
    lua_settop(L, 1);
    std::string_view module(name, size);
    // These names skip the loaded table and the file search and end in "not found", even though a
    // jit table is listed in package.loaded.
    bool native = module == "ffi" || module == "jit" || module.substr(0, 4) == "jit.";
    if (!native) {
        lua_getfield(L, lua_upvalueindex(1), name);
        // The marker is still there either when the module is being loaded further up the call
        // chain or when its chunk raised an error earlier. In both cases the chunk is not run
        // again.
        if (lua_touserdata(L, -1) == &loadingSentinel)
            return luaL_error(L, "loop or previous error loading module '%s'", name);
        if (lua_toboolean(L, -1)) return 1;
        lua_pop(L, 1);
    }
    int found = native ? 0 : pushModuleChunk(L, module);
    if (found < 0) return lua_error(L);
    if (found == 0) return luaL_error(L, "module '%s' not found", name);
    // The marker has to be stored before the chunk runs, so that a module requiring itself,
    // directly or through another, meets the loop check above.
    lua_pushlightuserdata(L, &loadingSentinel);
    lua_setfield(L, lua_upvalueindex(1), name);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    // A result other than nil becomes the module's value. After nil, an entry the chunk put into
    // package.loaded itself counts, and if the marker is still there the value becomes true. So
    // the next require returns without running the chunk again.
    if (!lua_isnil(L, -1)) lua_setfield(L, lua_upvalueindex(1), name);
    lua_getfield(L, lua_upvalueindex(1), name);
    if (lua_touserdata(L, -1) == &loadingSentinel) {
        lua_pushboolean(L, 1);
        lua_pushvalue(L, -1);
        lua_setfield(L, lua_upvalueindex(1), name);
    }
    return 1;
}

// os.date: a format of C89 conversions only (after an optional "!"), or "*t".
int hostDate(lua_State* L) {
    const char* format = luaL_optstring(L, 1, "%c");
    const char* s = format[0] == '!' ? format + 1 : format;
    if (std::strcmp(s, "*t") != 0) {
        for (; *s; ++s) {
            if (*s != '%') continue;
            ++s;
            // The end of the text is tested first because strchr also finds the terminating zero.
            // "%Y-%m" passes, while "%e" and a lone "%" at the end are refused before the C
            // library sees them.
            if (*s == '\0' || !std::strchr("aAbBcdHIjmMpSUwWxXyYZ%", *s))
                return luaL_argerror(L, 1, "invalid conversion specifier");
        }
    }
    return callReal(L);
}

int hostRemove(lua_State* L) {
    luaL_checkstring(L, 1);
    lua_settop(L, 1);
    // A negative result leaves an error value on top for lua_error; zero is answered like a file
    // that does not exist. Only a positive result reaches the real function.
    int checked = LuaFiles::confineArgument(L, 1, LuaFiles::Access::Write);
    if (checked < 0) return lua_error(L);
    if (checked == 0) return missingFile(L, 1);
    return callReal(L);
}

int hostRename(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    // Both names must pass before the real rename runs; the answer for a missing file names the
    // one that was stopped.
    for (int i = 1; i <= 2; ++i) {
        int checked = LuaFiles::confineArgument(L, i, LuaFiles::Access::Write);
        if (checked < 0) return lua_error(L);
        if (checked == 0) return missingFile(L, i);
    }
    return callReal(L);
}

// Modes are r, w or a, then at most one "+" and one "b" in either order.
bool validMode(const char* mode, bool& writes) {
    // The empty mode needs its own test, since strchr would find the terminating zero in "rwa".
    // "rb+" is valid and writes, "rb" only reads, and "r++" is refused. The writes flag counts
    // only when the result is true.
    if (!mode[0] || !std::strchr("rwa", mode[0])) return false;
    writes = mode[0] != 'r';
    bool plus = false;
    bool binary = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+' && !plus) {
            plus = true;
            writes = true;
        } else if (*m == 'b' && !binary) {
            binary = true;
        } else {
            return false;
        }
    }
    return true;
}

int hostOpen(lua_State* L) {
    luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    bool writes = false;
    if (!validMode(mode, writes)) return luaL_argerror(L, 2, "invalid mode");
    lua_settop(L, 2);
    // The text just checked is stored as the argument again, so the real function gets exactly
    // that mode, including the default "r" when the script gave none.
    lua_pushstring(L, mode);
    lua_replace(L, 2);
    int checked = LuaFiles::confineArgument(L, 1, writes ? LuaFiles::Access::Write : LuaFiles::Access::Read);
    if (checked < 0) return lua_error(L);
    if (checked == 0) return missingFile(L, 1);
    return callReal(L);
}

int hostLines(lua_State* L) {
    luaL_checkstring(L, 1);
    lua_settop(L, 1);
    int checked = LuaFiles::confineArgument(L, 1, LuaFiles::Access::Read);
    if (checked < 0) return lua_error(L);
    // Raises an error, unlike hostOpen, because the caller expects an iterator for its loop and
    // not nil with a message.
    if (checked == 0) return luaL_error(L, "%s: %s", lua_tostring(L, 1), std::strerror(ENOENT));
    return callReal(L);
}

// The metatable of argument 1 whatever its "__metatable" says (nil for none).
int rawMetatable(lua_State* L) {
    // lua_getmetatable pushes nothing when there is no metatable, so nil is pushed to keep the
    // result count at one.
    if (!lua_getmetatable(L, 1)) lua_pushnil(L);
    return 1;
}

int hostTraceback(lua_State* L) {
    lua_State* thread = L;
    int arg = 0;
    if (lua_type(L, 1) == LUA_TTHREAD) {
        thread = lua_tothread(L, 1);
        arg = 1;
    }
    const char* message = lua_tostring(L, arg + 1);
    // A message that is neither text, number nor nil is handed back unchanged, so an error object
    // passed through a handler survives.
    if (!message && !lua_isnoneornil(L, arg + 1)) {
        lua_pushvalue(L, arg + 1);
        return 1;
    }
    // On the running thread, level 1 leaves out this function itself; another thread has no such
    // frame and starts at 0.
    int level = static_cast<int>(luaL_optinteger(L, arg + 2, thread == L ? 1 : 0));
    luaL_traceback(L, thread, message, level);
    return 1;
}

// ---- Building the state ----------------------------------------------------

void openLibrary(lua_State* L, lua_CFunction opener, const char* name) {
    // The opener registers its functions as globals itself, so its results are dropped.
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// t[name] = closure of fn over the value at real[name] (or over nothing).
void setWrapped(lua_State* L, int t, const char* name, lua_CFunction fn, int real, const char* realName) {
    lua_getfield(L, real, realName);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, t, name);
}

void copyField(lua_State* L, int to, int from, const char* name) {
    lua_getfield(L, from, name);
    lua_setfield(L, to, name);
}

int newTable(lua_State* L) {
    lua_newtable(L);
    return lua_gettop(L);
}

// The preloaded opener of a LuaJIT extension module ("table.new").
void loadExtension(lua_State* L, int loaded, const char* name) {
    lua_getfield(L, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_getfield(L, -1, name);
    // The library openers fill _PRELOAD, so this has to run after them. In a build without the
    // module there is no function here, and the name stays out of the loaded table.
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, name);
        lua_call(L, 1, 1);
        lua_setfield(L, loaded, name);
    } else {
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Runs inside LuaProtect::run, so any call here may raise and open then reports false. Tables
// under construction are addressed by absolute stack index, which stays right while more values
// are pushed above them; nothing below them may be removed before the final lua_settop.
int openJob(lua_State* L, void*) {
    // The key exists from the start, so closing require later allocates nothing.
    lua_pushlightuserdata(L, &requireClosedKey);
    lua_pushboolean(L, 0);
    lua_rawset(L, LUA_REGISTRYINDEX);
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    openLibrary(L, luaopen_io, LUA_IOLIBNAME);
    // The jit library's opener switches the compiler on; then the library
    // itself goes again.
    openLibrary(L, luaopen_jit, LUA_JITLIBNAME);
    lua_pushnil(L);
    lua_setglobal(L, LUA_JITLIBNAME);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushnil(L);
    lua_setfield(L, -2, LUA_JITLIBNAME);
    lua_pop(L, 1);

    // The real tables are fetched before the globals of the same names are overwritten further
    // down; the wrappers take their functions from here.
    lua_getglobal(L, LUA_OSLIBNAME);
    int realOs = lua_gettop(L);
    lua_getglobal(L, LUA_IOLIBNAME);
    int realIo = lua_gettop(L);

    // Base.
    lua_getglobal(L, "load");
    // The copy is consumed by the first closure and the original by the second, so both wrappers
    // hold the same real load.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, hostLoad, 1);
    lua_setglobal(L, "load");
    lua_pushcclosure(L, hostLoadstring, 1);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, hostLoadfile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, hostDofile);
    lua_setglobal(L, "dofile");
    lua_getglobal(L, "tostring");
    lua_pushcclosure(L, hostPrint, 1);
    lua_setglobal(L, "print");
    lua_pushnil(L);
    lua_setglobal(L, "module");
    if (luaL_loadbuffer(L, kGuardedFinalizers, std::strlen(kGuardedFinalizers), "=host") != 0) return lua_error(L);
    // The eight arguments must follow the order of the chunk's first line. The chunk keeps them as
    // locals, so a script that later replaces a global such as pcall does not change the finalizer
    // code. Open files share one metatable, so guarding it through stdout covers them all.
    lua_getglobal(L, "newproxy");
    lua_pushcfunction(L, rawMetatable);
    for (const char* name : {"setmetatable", "rawset", "rawget", "pcall", "next"}) lua_getglobal(L, name);
    lua_getfield(L, realIo, "stdout");
    lua_call(L, 8, 4);
    // The chunk's last result is on top, so the keys run in reverse of its return order: the
    // queue, settle, runDue. The checked newproxy is left for the global.
    for (char* key : {&dueKey, &settleKey, &runDueKey}) {
        lua_pushlightuserdata(L, key);
        lua_insert(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setglobal(L, "newproxy");

    int os = newTable(L);
    // These are handed over unwrapped. Functions of the real table that are not named here or
    // below do not appear in the script's os.
    for (const char* name : {"time", "clock", "difftime", "getenv"}) copyField(L, os, realOs, name);
    setWrapped(L, os, "date", hostDate, realOs, "date");
    setWrapped(L, os, "remove", hostRemove, realOs, "remove");
    setWrapped(L, os, "rename", hostRename, realOs, "rename");

    int io = newTable(L);
    setWrapped(L, io, "open", hostOpen, realIo, "open");
    setWrapped(L, io, "lines", hostLines, realIo, "lines");
    copyField(L, io, realIo, "type");
    copyField(L, io, realIo, "write");

    int debug = newTable(L);
    lua_pushcfunction(L, hostTraceback);
    lua_setfield(L, debug, "traceback");

    int jit = newTable(L);
    lua_pushliteral(L, LUAJIT_VERSION);
    lua_setfield(L, jit, "version");
    lua_pushinteger(L, LUAJIT_VERSION_NUM);
    lua_setfield(L, jit, "version_num");
    lua_pushstring(L, kOsName);
    lua_setfield(L, jit, "os");
    lua_pushstring(L, kArchName);
    lua_setfield(L, jit, "arch");

    // One table serves as package.loaded and as require's upvalue, so an entry the script sets or
    // clears there is what require sees.
    int loaded = newTable(L);
    int package = newTable(L);
    lua_pushvalue(L, loaded);
    lua_setfield(L, package, "loaded");

    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, loaded, "_G");
    for (const char* name : {"coroutine", LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME, LUA_BITLIBNAME})
        copyField(L, loaded, LUA_GLOBALSINDEX, name);
    const std::pair<const char*, int> own[] = {
        {LUA_OSLIBNAME, os}, {LUA_IOLIBNAME, io}, {LUA_DBLIBNAME, debug}, {LUA_JITLIBNAME, jit}, {"package", package}};
    // Each table is published twice, as a global and as a loaded module, so that require "os" and
    // the global os give the same table.
    for (const auto& [name, table] : own) {
        lua_pushvalue(L, table);
        lua_setfield(L, loaded, name);
        lua_pushvalue(L, table);
        lua_setglobal(L, name);
    }
    loadExtension(L, loaded, "table.new");
    loadExtension(L, loaded, "table.clear");

    lua_pushvalue(L, loaded);
    lua_pushcclosure(L, hostRequire, 1);
    lua_setglobal(L, "require");
    lua_settop(L, 0);
    return 0;
}

}  // namespace

void LuaSandbox::closeRequire(lua_State* L) {
    // Overwrites the key open made: nothing here allocates or raises.
    lua_pushlightuserdata(L, &requireClosedKey);
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// LuaProtect::install must have run on the state before. A failed run leaves one error value,
// which is popped, so the stack is level either way.
bool LuaSandbox::open(lua_State* L) {
    if (LuaProtect::run(L, openJob, nullptr, 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
}

// Pushes exactly one value, which the caller pops; it is nil when open has not stored the queue.
void LuaSandbox::pushFinalizerQueue(lua_State* L) {
    lua_pushlightuserdata(L, &dueKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

bool LuaSandbox::finalizersDue(lua_State* L) {
    pushFinalizerQueue(L);
    // The queue holds a finalizer and its object as two entries, so one waiting object gives
    // length 2. The type test covers a state without a queue.
    bool due = lua_type(L, -1) == LUA_TTABLE && lua_objlen(L, -1) > 0;
    lua_pop(L, 1);
    return due;
}

namespace {

void callRegistered(lua_State* L, char* key) {
    int base = lua_gettop(L);
    // Without room for the key and the function, the run is skipped. Otherwise an error from the
    // call is dropped with the rest when the stack returns to its old height.
    if (!lua_checkstack(L, 2)) return;
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1)) lua_pcall(L, 0, 0, 0);
    lua_settop(L, base);
}

}  // namespace

// The queue is worked off from its end, and a pair is removed before its finalizer is called, so
// one that raises is not tried again. Objects queued meanwhile are handled in the same run.
void LuaSandbox::runDueFinalizers(lua_State* L) { callRegistered(L, &runDueKey); }

// Empties the queue, calls the finalizers of proxies still alive, then empties the queue again for
// what those calls added. It needs a working state, so it belongs before the state is closed.
void LuaSandbox::settleFinalizers(lua_State* L) { callRegistered(L, &settleKey); }
