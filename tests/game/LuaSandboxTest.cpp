// Hostile scripts: each runs in a fresh host and must fail safely. The
// process and the host survive, no command runs, nothing outside mods/
// changes, and nothing of the secret file reaches the script or the trace.
#include <lua.hpp>

#include "LuaHostFixture.h"
#include "editors/EditorLua.h"

namespace {

// Every string among the script's globals and the fields of its tables.
bool globalsHold(lua_State* L, const std::string& text) {
    // The result is kept in a flag and the walk runs to its end, because leaving a lua_next loop
    // early would leave its key and value on the stack of a state that the test goes on using.
    bool found = false;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // The type is tested first because lua_tostring gives null for a value that is neither
        // string nor number, and a std::string cannot be built from null.
        if (lua_type(L, -1) == LUA_TSTRING && std::string(lua_tostring(L, -1)).find(text) != std::string::npos)
            found = true;
        // Tables are entered one level deep. A string in a table inside a table is not looked at,
        // and a global that refers back to the globals, as _G does, cannot make the walk endless.
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                if (lua_type(L, -1) == LUA_TSTRING && std::string(lua_tostring(L, -1)).find(text) != std::string::npos)
                    found = true;
                // Removes the value and leaves the key, from which the next lua_next goes on.
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    return found;
}

// The library functions a script must not reach, taken from the registry:
// every real os and io function that the host does not hand out as it is,
// and every preloaded opener but table.new and table.clear.
void pushForbidden(lua_State* L) {
    // This table is the function's one lasting result on the stack: its keys are the forbidden
    // functions themselves and its values are true, so a function can be looked up by identity
    // whatever name it is reached under.
    lua_newtable(L);
    // An absolute index, since the table's distance from the top changes with each push below.
    int forbidden = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    for (const char* lib : {"os", "io"}) {
        lua_getfield(L, -1, lib);
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // A key that is no string gets the empty name. Calling lua_tostring on a number key
            // would turn it into a string in place and confuse the following lua_next.
            std::string name = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
            bool handedOut = name == "time" || name == "clock" || name == "difftime" || name == "getenv" ||
                             name == "type" || name == "write";
            // Fields that are no functions, such as the file handles io.stdout and io.stderr, are
            // passed over.
            if (lua_isfunction(L, -1) && !handedOut) {
                // The function is copied because lua_rawset pops the key and the value it stores;
                // the pair that lua_next pushed must still be there for the pop below.
                lua_pushvalue(L, -1);
                lua_pushboolean(L, 1);
                lua_rawset(L, forbidden);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        std::string name = lua_tostring(L, -2);
        if (name != "table.new" && name != "table.clear") {
            lua_pushvalue(L, -1);
            lua_pushboolean(L, 1);
            lua_rawset(L, forbidden);
        }
        lua_pop(L, 1);
    }
    // Drops the preload table, so that the forbidden table is on top, ready to be the argument of
    // a call.
    lua_pop(L, 1);
}

}  // namespace

// Loads each script, asks for its verdict, sends it events and asks again, then compares the disk
// and the trace with what they were or may hold. Scripts expected not to load end after the checks
// of the failed load.
TEST_F(LuaHostTest, HostileScriptsFailSafely) {
    struct Case {
        const char* file;
        bool loads;            // else the load fails through the normal path
        const char* trace;     // a trace line the script must leave ("" for none)
    };
    // The names are relative to the hostile folder, so "../binary.lua" stands for
    // mods/scripts/binary.lua.
    const Case cases[] = {
        {"commands.lua", true, ""},
        {"native.lua", true, ""},
        {"walk.lua", true, ""},
        {"debuglib.lua", true, ""},
        {"bytecode.lua", true, ""},
        {"paths.lua", true, "Rejected path: "},
        {"globalsMeta.lua", true, ""},
        {"gcProxy.lua", true, ""},
        {"errorValues.lua", true, ""},
        {"results.lua", true, "return value not supported"},
        {"dates.lua", true, ""},
        {"coroutines.lua", true, ""},
        {"recursion.lua", true, "Script calls nested too deeply: onPing"},
        {"closeThenDispatch.lua", true, ""},
        {"sixArguments.lua", true, ""},
        {"../binary.lua", false, ""},
        {"../raisesTable.lua", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto before = listingOutsideMods();
        // Alerts of earlier cases are still counted, so the checks compare with this number: one
        // more for a failed load, the same for a good one.
        std::size_t alertsBefore = alerts().size();
        hosts.clear();
        auto host = load(std::string("hostile/") + c.file);
        // A host whose script failed to load has no state, yet it can still be called and answers
        // Function_Continue.
        if (!c.loads) {
            EXPECT_EQ(host->lua, nullptr);
            EXPECT_EQ(alerts().size(), alertsBefore + 1);
            EXPECT_EQ(host->call("verdict", {}), Value(TambleLua::Function_Continue));
            continue;
        }
        ASSERT_NE(host->lua, nullptr);
        EXPECT_EQ(alerts().size(), alertsBefore);
        Value verdict = host->call("verdict", {});
        // This script's verdict comes from its global function walk, which is given the table of
        // forbidden functions. The call goes straight through the Lua API, and its result replaces
        // the one from the host.
        if (std::string(c.file) == "walk.lua") {
            lua_State* L = host->lua;
            lua_getglobal(L, "walk");
            pushForbidden(L);
            // One argument in and one result out. On failure the error value takes the place of
            // the result, and it is what the assertion prints.
            ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
            verdict = Value(std::string(lua_tostring(L, -1)));
            lua_pop(L, 1);
        }
        // After this script's verdict call the host has no state left, so there are no globals to
        // search and no second verdict to ask for.
        if (std::string(c.file) == "closeThenDispatch.lua") {
            EXPECT_EQ(host->lua, nullptr);
        } else {
            EXPECT_EQ(shape(verdict), "'ok'");
            // The host still answers events.
            for (const char* event : {"onPing", "missing", "plain", "badText", "cyclic", "bigKey", "deep", "wide"})
                host->call(event, {});
            // Asked a second time, so that damage done while the events ran shows as well.
            EXPECT_EQ(shape(host->call("verdict", {})), "'ok'");
            EXPECT_FALSE(globalsHold(host->lua, kSecret));
        }
        if (*c.trace) {
            // Looked for after the events, so a line that one of them caused counts too.
            EXPECT_TRUE(trace.contains(c.trace));
        }
        EXPECT_FALSE(std::filesystem::exists(root_ / "canary"));
        // The listing compared below leaves out mods, so a file made there needs a check of its
        // own.
        EXPECT_FALSE(std::filesystem::exists(root_ / "mods" / "canary"));
        EXPECT_EQ(listingOutsideMods(), before);
        EXPECT_FALSE(trace.contains(kSecret));
        host.reset();
    }
}

TEST_F(LuaHostTest, ScriptsReadAndWriteInsideMods) {
    // require passes the module name to the chunk as its argument, so name becomes
    // 'mods.scripts.lib'. The temporary stream closes at the end of the statement, so the text is
    // on disk before the script is loaded.
    std::ofstream(root_ / "mods" / "scripts" / "lib.lua") << "local m = ... return {name = m, twice = function(x) return 2 * x end}";
    std::ofstream(root_ / "mods" / "scripts" / "rw.lua")
        << "local lib = require('mods.scripts.lib')\n"
           "sameAgain = require('mods.scripts.lib') == lib\n"
           "function run()\n"
           "  local f = assert(io.open('mods/out.txt', 'w')) f:write('line1\\nline2') f:close()\n"
           "  local lines = {} for l in io.lines('mods/out.txt') do lines[#lines + 1] = l end\n"
           "  local base = io.open('assets/data/keep.txt'):read('*a')\n"
           "  print('from', 'script', 3)\n"
           "  return {lib.name, lib.twice(21), sameAgain, lines[2], base, dofile('mods/scripts/value.lua'),\n"
           "          loadfile('mods/scripts/value.lua')(), loadstring('return 5')(), load('return 6')()}\n"
           "end\n";
    std::ofstream(root_ / "mods" / "scripts" / "value.lua") << "return 'value'";
    auto host = load("rw.lua");
    // In order: the module name, 2 * 21 = 42, true because a second require gives the same table,
    // the second line written, the asset's text, the value file through dofile and loadfile, then
    // 5 and 6 from chunks compiled out of strings.
    EXPECT_EQ(shape(host->call("run", {})), "['mods.scripts.lib',42,true,'line2','base file','value','value',5,6]");
    EXPECT_TRUE(trace.contains("from\tscript\t3"));
    // Read back by the test itself, without the script's io functions, to show that the text
    // reached the file under mods.
    std::ifstream written(root_ / "mods" / "out.txt");
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "line1\nline2");
}

// The chart editor's host builds the same state: the entries of the table
// fail just as safely in it (it has no function that takes a file name, and
// no "close"). The entries that re-enter the host get their functions as a
// service gives one to the editor host.
namespace {

void addEditorTestCallbacks(EditorLua& host) {
    host.addCallback("echo", [](std::span<const Value> a) { return a.empty() ? Value() : a[0]; });
    // Holds the host by reference, so the host must outlive its callbacks. The nested call's
    // result is dropped and the script gets a null value.
    auto again = [&host](std::span<const Value> a) {
        host.call(a.empty() ? "" : Std::string(a[0]), {});
        return Value();
    };
    host.addCallback("dispatch", again);
    host.addCallback("sendAgain", again);
}

}  // namespace

TEST_F(LuaHostTest, HostileScriptsFailSafelyInTheEditorHost) {
    struct Case {
        const char* file;
        bool loads;
        const char* trace;
    };
    const Case cases[] = {
        {"commands.lua", true, ""},     {"native.lua", true, ""},        {"walk.lua", true, ""},
        {"debuglib.lua", true, ""},     {"bytecode.lua", true, ""},      {"paths.lua", true, "Rejected path: "},
        {"globalsMeta.lua", true, ""},  {"gcProxy.lua", true, ""},       {"errorValues.lua", true, ""},
        {"results.lua", true, "return value not supported"},             {"dates.lua", true, ""},
        {"coroutines.lua", true, ""},   {"recursion.lua", true, "Script calls nested too deeply: onPing"},
        {"sixArguments.lua", true, ""}, {"../binary.lua", false, ""},    {"../raisesTable.lua", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto before = listingOutsideMods();
        std::size_t alertsBefore = alerts().size();
        // The constructor runs the main chunk, so the callbacks added further down exist only for
        // functions called later.
        EditorLua host(std::string("mods/scripts/hostile/") + c.file);
        if (!c.loads) {
            EXPECT_EQ(host.lua, nullptr);
            // An assertion that ends the test, because the next line reads the last alert and
            // there must be one.
            ASSERT_EQ(alerts().size(), alertsBefore + 1);
            EXPECT_EQ(alerts().back().first, "Error on .LUA script!");
            EXPECT_EQ(host.call("verdict", {}), Value(EditorLua::Function_Continue));
            continue;
        }
        ASSERT_NE(host.lua, nullptr);
        EXPECT_EQ(alerts().size(), alertsBefore);
        addEditorTestCallbacks(host);
        Value verdict = host.call("verdict", {});
        if (std::string(c.file) == "walk.lua") {
            lua_State* L = host.lua;
            lua_getglobal(L, "walk");
            pushForbidden(L);
            ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
            verdict = Value(std::string(lua_tostring(L, -1)));
            lua_pop(L, 1);
        }
        EXPECT_EQ(shape(verdict), "'ok'");
        for (const char* event : {"onPing", "missing", "plain", "badText", "cyclic", "bigKey", "deep", "wide"})
            host.call(event, {});
        EXPECT_EQ(shape(host.call("verdict", {})), "'ok'");
        EXPECT_FALSE(globalsHold(host.lua, kSecret));
        if (*c.trace) {
            EXPECT_TRUE(trace.contains(c.trace));
        }
        EXPECT_FALSE(std::filesystem::exists(root_ / "canary"));
        EXPECT_FALSE(std::filesystem::exists(root_ / "mods" / "canary"));
        EXPECT_EQ(listingOutsideMods(), before);
        EXPECT_FALSE(trace.contains(kSecret));
        // Stopping must close the state at once, not just when the host goes out of scope at the
        // end of the round.
        host.stop();
        EXPECT_EQ(host.lua, nullptr);
    }
}
