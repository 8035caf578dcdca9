// The script host: loading and its failures, event calls and their results,
// flags, callbacks, nesting, stopping during a call, and the statics.
#include <lua.hpp>

#include <cstdio>
#include <fstream>

#include "LuaHostFixture.h"
#include "core/Reflect.h"
#include "lua/LuaCallDepth.h"

namespace {

// Leaves the argument list optional, so an event without arguments gets an empty one. The Value
// that comes back is often passed to shape(), whose text keeps kinds apart: 1 is a whole number,
// f2.5 a fractional one, and quotes mark a string.
Value callOf(TambleLua& host, const std::string& event, std::vector<Value> args = {}) {
    return host.call(event, args);
}

}  // namespace

TEST_F(LuaHostTest, LoadsInItsOwnStateAndReceivesOnCreateOnce) {
    auto host = load("basic.lua");
    ASSERT_NE(host->lua, nullptr);
    EXPECT_EQ(host->scriptName, "mods/scripts/basic.lua");
    EXPECT_FALSE(host->gonnaClose);
    EXPECT_EQ(host->camTarget, nullptr);
    ASSERT_NE(host->accessedProps, nullptr);
    EXPECT_EQ(host->accessedProps->size(), 0u);
    EXPECT_TRUE(trace.contains("lua file loaded succesfully:mods/scripts/basic.lua"));
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(shape(callOf(*host, "report")),
              "{continue=0,created=1,executeNil=true,exitNil=true,noGlobalsAtTop=true,requireAtTop='function',"
              "requireNow='boolean',stop=1}");
    // The script's own "score" stays: only the published globals are replaced.
    lua_getglobal(host->lua, "require");
    // After loading, the global require is the boolean false, not nil. Both checks are needed,
    // because lua_toboolean gives 0 for nil as well.
    EXPECT_TRUE(lua_isboolean(host->lua, -1) && !lua_toboolean(host->lua, -1));
    lua_pop(host->lua, 1);
}

// Replacing the global does not reach a copy that the script saved in a local, so the function
// itself has to refuse once the main chunk is over.
TEST_F(LuaHostTest, RequireKeptInALocalRefusesOnceTheMainChunkHasRun) {
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // load() runs the main chunk, which requires lib at once. The other module exists too, so the
    // later refusal cannot come from a missing file.
    std::ofstream(root_ / "mods" / "scripts" / "lib.lua") << "return {n = 7}";
    std::ofstream(root_ / "mods" / "scripts" / "other.lua") << "return {n = 8}";
    std::ofstream(root_ / "mods" / "scripts" / "keeper.lua")
        << "local req = require\n"
           "local atTop = req('mods.scripts.lib').n\n"
           "function later()\n"
           "  local ok, err = pcall(req, 'mods.scripts.other')\n"
           "  return {atTop, ok, string.find(err, 'only available while the script starts', 1, true) ~= nil}\n"
           "end\n";
    auto host = load("keeper.lua");
    ASSERT_NE(host->lua, nullptr);
    // 7 was read from lib during the main chunk, false is pcall's verdict on the late require, and
    // true says that the error text holds the expected words.
    EXPECT_EQ(shape(callOf(*host, "later")), "[7,false,true]");
}

TEST_F(LuaHostTest, RequireGivesTheLoadedLibrariesAndTheGlobalTable) {
    // pcall turns a refused name into a false entry instead of ending the load, so the report
    // shows which of the ten names failed. Comparing with package.loaded asks for the very same
    // table, not just for some table.
    std::ofstream(root_ / "mods" / "scripts" / "libs.lua")
        << "local found = {}\n"
           "for _, name in ipairs({'_G', 'string', 'table', 'math', 'bit', 'coroutine', 'os', 'io', 'debug',\n"
           "                       'package'}) do\n"
           "  local ok, lib = pcall(require, name)\n"
           "  found[#found + 1] = ok and type(lib) == 'table' and lib == package.loaded[name]\n"
           "end\n"
           "local globals = require('_G') == _G\n"
           "function report() return {found, globals} end\n";
    auto host = load("libs.lua");
    ASSERT_NE(host->lua, nullptr);
    EXPECT_EQ(shape(callOf(*host, "report")), "[[true,true,true,true,true,true,true,true,true,true],true]");
}

TEST_F(LuaHostTest, LoadFailuresAlertAndLeaveAnInactiveHost) {
    // One script path that must not load, with the way its error text has to begin.
    struct Case {
        const char* path;
        const char* error;  // the start of the error text
    };
    // Paths that may not be read get the same "cannot open" text as a file that does not exist.
    // The alert therefore does not tell them apart; the "Rejected path" trace lines checked after
    // the loop do, for two of them.
    const Case cases[] = {
        {"mods/scripts/none.lua", "cannot open mods/scripts/none.lua"},
        {"mods/scripts/syntax.lua", "mods/scripts/syntax.lua:3:"},
        {"mods/scripts/raises.lua", "mods/scripts/raises.lua:1: boom"},
        {"mods/scripts/raisesTable.lua", "(error object is a table value)"},
        {"mods/scripts/binary.lua", "attempt to load chunk with wrong mode"},
        {"mods/scripts/topLevelCallback.lua", "mods/scripts/topLevelCallback.lua:1: attempt to call global 'echo'"},
        {"../outside/secret.txt", "cannot open ../outside/secret.txt"},
        {"mods/link/secret.txt", "cannot open mods/link/secret.txt"},
        {"mods/fifo", "cannot open mods/fifo"},
        {"mods/scripts", "cannot open mods/scripts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Alerts pile up over the cases, so each case compares with the count from just before its
        // own host was made.
        std::size_t before = alerts().size();
        TambleLua host(c.path, testSetup());
        EXPECT_EQ(host.lua, nullptr);
        EXPECT_EQ(host.scriptName, "");
        EXPECT_EQ(host.accessedProps, nullptr);
        // This has to stop the test when it fails, because the lines below read alerts().back().
        ASSERT_EQ(alerts().size(), before + 1);
        EXPECT_EQ(alerts().back().first, "Error on lua script!");
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the message may vary, and it is printed if the check fails.
        EXPECT_EQ(alerts().back().second.rfind(c.error, 0), 0u) << alerts().back().second;
        EXPECT_TRUE(trace.contains("Error on lua script! " + alerts().back().second));
        // The object stays usable after a failed load: an event answers Function_Continue, set()
        // stores nothing that getBool() could find, and stop() has no state to close. Callers need
        // not test lua before using a host.
        EXPECT_EQ(host.call("onCreate", {}), Value(TambleLua::Function_Continue));
        host.set("x", Value(1));
        EXPECT_FALSE(host.getBool("x"));
        host.stop();
        EXPECT_EQ(host.lua, nullptr);
    }
    // Checked after all the cases, so it covers every error text and trace line that the loop
    // produced.
    EXPECT_FALSE(trace.contains(kSecret));
    EXPECT_TRUE(trace.contains("Rejected path: ../outside/secret.txt"));
    EXPECT_TRUE(trace.contains("Rejected path: mods/link/secret.txt"));
}

TEST_F(LuaHostTest, CallResultsConvert) {
    auto host = load("results.lua");
    struct Case {
        const char* event;
        const char* result;
    };
    // The number rows mark the edges of the whole-number range: 255 and -1 stay whole, while 256
    // and -2 come back as fractional values. An unsupported kind or a failing event gives 0, which
    // equals Function_Continue, so a script error does not stop the game's own handling. Of
    // several results only the first counts, and text ends at a zero byte. The key 2000000000
    // yields a record with one entry, not a list of that length.
    const Case cases[] = {
        {"array", "[1,2,3]"},
        {"empty", "[]"},
        {"hole", "[null,'text']"},
        {"zeroKey", "[]"},
        {"object", "{x=1}"},
        {"mixed", "{1=1,2=2,n=3}"},
        {"nothing", "null"},
        {"two", "'first'"},
        {"func", "0"},
        {"thread", "0"},
        {"userdata", "0"},
        {"stop", "1"},
        {"fails", "0"},
        {"failsWithTable", "0"},
        {"undefinedEvent", "0"},
        {"zeroByte", "'a'"},
        {"whole", "255"},
        {"wholeTooBig", "f256"},
        {"minusOne", "-1"},
        {"minusTwo", "f-2"},
        {"half", "f0.5"},
        {"yes", "true"},
        {"bigKey", "{2000000000=1}"},
        {"keys", "{1.5='a',true='b'}"},
        {"cyclic", "{self=null}"},
        {"shared", "[[1],[1]]"},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(shape(callOf(*host, c.event)), c.result);
    }
    // Ten thousand tables deep: the two hundredth level holds null.
    EXPECT_EQ(shape(callOf(*host, "deep")), std::string(200, '[') + "null" + std::string(200, ']'));
    // A sparse table whose largest key stays within the bound is an array.
    Value sparse = callOf(*host, "sparse");
    // The size and element checks below need an array, so any other kind ends the test here.
    ASSERT_TRUE(sparse.isArray());
    EXPECT_EQ(sparse.size(), 1024u);
    // Lua counts from 1 and the array from 0, so index 1023 is the script's key 1024. The size
    // follows the largest key, not the number of entries filled in.
    EXPECT_EQ(shape(sparse.at(1023)), "'b'");
    EXPECT_TRUE(trace.contains("return value not supported"));
    // Both returned values of "shared" are one value.
    Value shared = callOf(*host, "shared");
    // The text [[1],[1]] looks the same for one list held twice and for two equal lists, so the
    // arrays themselves are compared.
    EXPECT_EQ(shared.at(0).asArray(), shared.at(1).asArray());
}

TEST_F(LuaHostTest, ArgumentsReachTheScriptConverted) {
    auto host = load("results.lua");
    auto record = ValueRecord::make({{"name", Value("bf")}, {"hp", Value(1.5)}});
    // The last element has no script form. Inside a list it is dropped, which is why the script
    // sees [1,null,'x'], while the null in the middle keeps its place.
    auto list = ValueArray::make({Value(1), Value(), Value("x"), Value(makeRef<Object>())});
    // The fifth argument is null. A Lua table cannot store nil, so no key 5 shows up, and only n=5
    // proves that the argument was passed.
    EXPECT_EQ(shape(callOf(*host, "args", {Value(1), Value(2.5), Value(true), Value("t"), Value()})),
              "{1=1,2=f2.5,3=true,4='t',n=5}");
    EXPECT_EQ(shape(callOf(*host, "args", {Value(record), Value(list)})),
              "{1={hp=f1.5,name='bf'},2=[1,null,'x'],n=2}");
    // A list inside itself: the inner place is left out.
    auto cyclic = ValueArray::make({Value(7)});
    cyclic->push(Value(cyclic));
    EXPECT_EQ(shape(callOf(*host, "args", {Value(cyclic)})), "{1=[7],n=1}");
    // An argument that cannot be converted arrives as nil, keeping the count.
    EXPECT_EQ(shape(callOf(*host, "args", {Value(makeRef<Object>()), Value(3)})), "{2=3,n=2}");
    // The list holds a reference to itself, which would keep it alive after the test. Emptying it
    // breaks the ring.
    cyclic->items.clear();
}

TEST_F(LuaHostTest, StackStaysAtItsHeightOverAThousandCalls) {
    auto host = load("results.lua");
    // Taken after loading, so whatever the host itself keeps on the stack is part of the expected
    // height.
    int before = lua_gettop(host->lua);
    const char* events[] = {"array", "nothing", "two", "func", "fails", "undefinedEvent", "cyclic", "bigKey"};
    // Each of the eight events runs 125 times, and they include a failing one and an undefined
    // one. A path that left a single slot behind would therefore raise the stack by 125.
    for (int i = 0; i < 1000; ++i) host->call(events[i % 8], {Value(i), Value("text")});
    EXPECT_EQ(lua_gettop(host->lua), before);
}

TEST_F(LuaHostTest, GetBoolIsTrueOnlyForTrueAndTheTextTrue) {
    auto host = load("globals.lua");
    struct Case {
        Value value;
        bool expected;
    };
    // Lua counts 1 and any string as true in a condition, but getBool does not: only the boolean
    // true and the exact text "true" pass, so "True" with a capital is false.
    const Case cases[] = {
        {Value(true), true},   {Value("true"), true},  {Value(false), false},
        {Value(1), false},     {Value("True"), false}, {Value("yes"), false},
        {Value(ValueArray::make({Value(true)})), false}, {Value(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std::string(c.value));
        host->call("setX", {c.value});
        EXPECT_EQ(host->getBool("x"), c.expected);
    }
    EXPECT_FALSE(host->getBool("undefinedGlobal"));
}

TEST_F(LuaHostTest, SetAssignsConvertibleValuesOnly) {
    auto host = load("globals.lua");
    host->set("x", Value(ValueArray::make({Value(1), Value("two")})));
    EXPECT_EQ(shape(callOf(*host, "getX")), "[1,'two']");
    // A value with no script form is traced and the assignment skipped, so x keeps the list from
    // before instead of turning into nil.
    host->set("x", Value(makeRef<Object>()));
    EXPECT_EQ(shape(callOf(*host, "getX")), "[1,'two']");
    EXPECT_TRUE(trace.contains("script value not supported: Object"));
    // Null does have a script form, nil, so it clears the variable. This is the difference from
    // the unsupported object above.
    host->set("x", Value());
    EXPECT_EQ(shape(callOf(*host, "getX")), "null");
}

TEST_F(LuaHostTest, TwoHostsKeepSeparateGlobalsAndCallbacks) {
    auto a = load("globals.lua");
    auto b = load("globals.lua");
    a->set("x", Value("only a"));
    EXPECT_EQ(shape(callOf(*a, "getX")), "'only a'");
    EXPECT_EQ(shape(callOf(*b, "getX")), "null");
    a->addCallback("onlyOnA", 0, [](std::span<const Value>) { return Value("a"); });
    // Asks b's state directly. Going through an event would only show what b's script happens to
    // look at.
    lua_getglobal(b->lua, "onlyOnA");
    EXPECT_TRUE(lua_isnil(b->lua, -1));
    lua_pop(b->lua, 1);
    // b's state reaching the name still finds nothing of a's table.
    b->addCallback("shared", 0, [](std::span<const Value>) { return Value("b"); });
    // Registered on a after b on purpose: if the hosts shared one table, the later entry would win
    // and b's script would read 'a'.
    a->addCallback("shared", 0, [](std::span<const Value>) { return Value("a"); });
    // Runs the chunk straight in b's state, outside call(), so the callback must find its host
    // without an event being in progress.
    luaL_dostring(b->lua, "x = shared()");
    EXPECT_EQ(shape(callOf(*b, "getX")), "'b'");
}

TEST_F(LuaHostTest, CallbacksGetTheirArgumentsAndReportErrors) {
    auto host = load("callbacks.lua");
    struct Case {
        const char* event;
        const char* result;
    };
    // An error that the script does not catch ends the event with 0. Under pcall the script gets
    // false and the message, as with six arguments; five, the largest entry in counts, still pass.
    const Case cases[] = {
        {"six", "0"},
        {"sixCaught", "[false,'> 5 arguments is not supported']"},
        {"counts", "[0,2,5]"},
        {"missing", "[]"},
        {"scriptError", "[false,'Invalid field: nope']"},
        {"otherError", "[false,'boom']"},
        {"unconvertible", "[true]"},
        {"fromCoroutine", "[true,'again',true,'inside','resumed']"},
        {"replaceMyself", "'mine'"},
        {"nilResult", "[true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(shape(callOf(*host, c.event)), c.result);
    }
    // A callback declaring two parameters gets two of the four passed.
    EXPECT_EQ(shape(callOf(*host, "pairs2", {Value(1), Value("b")})), "[1,'b']");
    EXPECT_TRUE(trace.contains("script value not supported: Object"));
}

TEST_F(LuaHostTest, CallsNestedTooDeeplyDoNotRun) {
    auto host = load("nesting.lua");
    // The result is the number of levels that really ran, so it must equal the limit exactly.
    EXPECT_EQ(shape(callOf(*host, "ping")), std::to_string(LuaCallDepth::LIMIT));
    auto lines = trace.lines();
    // Only the innermost call is refused, so the line appears once and not once per level while
    // the calls unwind.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Script calls nested too deeply: ping"), 1);
    // The depth is read without a host, so a level that was not given back would shorten the room
    // left for later calls.
    EXPECT_EQ(LuaCallDepth::current(), 0);
    // The host works normally afterwards.
    EXPECT_EQ(shape(callOf(*host, "ping")), std::to_string(LuaCallDepth::LIMIT * 2));
}

TEST_F(LuaHostTest, AnEventDefinedAfterItWasMissingIsCalled) {
    // A missing event answers at once until the state runs again; whatever
    // the script defines meanwhile, by assignment, rawset, a metatable on its
    // globals, is called from then on.
    std::ofstream(root_ / "mods" / "scripts" / "late.lua")
        << "hits = 0\n"
           "function nested()\n"
           "  sendAgain('onNested')\n"
           "  onNested = function() return 'nested' end\n"
           "end\n"
           "function define(how)\n"
           "  if how == 'plain' then onLate = function() hits = hits + 1 return hits end\n"
           "  elseif how == 'raw' then rawset(_G, 'onRaw', function() return 'raw' end)\n"
           "  else seen = 0 setmetatable(_G, {__index = function(_, k)\n"
           "    if k ~= 'onDynamic' then return nil end\n"
           "    seen = seen + 1\n"
           "    if seen > 1 then return function() return 'dynamic' end end end})\n"
           "  end\n"
           "end\n";
    auto host = load("late.lua");
    ASSERT_NE(host->lua, nullptr);
    // What an event answers when the script has no function for it.
    const Value carryOn(TambleLua::Function_Continue);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(callOf(*host, "onLate"), carryOn);
    callOf(*host, "define", {"plain"});
    // The function counts its own runs, so 1 shows that the three earlier calls ran nothing.
    EXPECT_EQ(callOf(*host, "onLate"), Value(1));
    // The miss has to come before the definition, otherwise nothing remembered could get in the
    // way. rawset passes by any __newindex handler, so watching assignments alone would not notice
    // the new function.
    EXPECT_EQ(callOf(*host, "onRaw"), carryOn);
    callOf(*host, "define", {"raw"});
    EXPECT_EQ(callOf(*host, "onRaw"), Value("raw"));
    // Asked for from within a call, then defined by the code that called.
    callOf(*host, "nested");
    EXPECT_EQ(callOf(*host, "onNested"), Value("nested"));
    // Looked up through the script's own metatable (which answers the
    // second time), never remembered as missing.
    callOf(*host, "define", {"meta"});
    EXPECT_EQ(callOf(*host, "onDynamic"), carryOn);
    // The script's __index gives nil on the first request for this name and a function on the
    // second. A host that had stored the first miss would not ask again and would answer
    // Function_Continue here.
    EXPECT_EQ(callOf(*host, "onDynamic"), Value("dynamic"));
}

TEST_F(LuaHostTest, EventsOfAnyNameAreCalledOnceDefined) {
    // More event names than the hosts keep ids for, short ones and long ones
    // that share their length, first and last eight bytes: each is missing
    // until the script defines it, and called from then on.
    std::ofstream(root_ / "mods" / "scripts" / "many.lua")
        << "function define(name) _G[name] = function() return name end end\n"
           "onLongEv999NameEnd0 = function() return 'defined' end\n";
    auto host = load("many.lua");
    ASSERT_NE(host->lua, nullptr);
    const Value carryOn(TambleLua::Function_Continue);
    std::vector<std::string> names;
    // Even numbers give names like e000, odd ones names like onLongEv001NameEnd0, which differ
    // only in the three middle digits. The script already defines number 999, so CAPACITY must
    // stay below 500, or that name would join the list expected to be missing.
    for (int i = 0; i < 2 * static_cast<int>(LuaEventIds::CAPACITY); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        names.push_back(i % 2 ? "onLongEv" + std::string(number) + "NameEnd0" : "e" + std::string(number));
    }
    // One character longer than the longest name that gets an id, so it takes the path for names
    // without one.
    names.push_back(std::string(LuaEventIds::MAX_NAME + 1, 'x'));
    for (const std::string& name : names) EXPECT_EQ(callOf(*host, name), carryOn) << name;
    // Differs from the missing long names only in its digits, so a lookup that mixed them up would
    // give Function_Continue.
    EXPECT_EQ(callOf(*host, "onLongEv999NameEnd0"), Value("defined"));
    // A short and a long name from the start, the last long name, made after the ids have run out,
    // and the overlong one.
    for (const std::string& name : {names[0], names[1], names[names.size() - 2], names.back()}) {
        EXPECT_EQ(callOf(*host, name), carryOn) << name;
        callOf(*host, "define", {Value(name)});
        EXPECT_TRUE(host->mayAnswer(name)) << name;
        EXPECT_EQ(callOf(*host, name), Value(name)) << name;
    }
}

TEST_F(LuaHostTest, StopDuringItsOwnCallClosesWhenTheCallReturns) {
    auto closing = load("closing.lua");
    auto other = load("globals.lua");
    // The nested dispatch stops the host while onPing still runs: the rest
    // of onPing reaches no callback, the state closes when it returns.
    EXPECT_EQ(shape(callOf(*closing, "onPing")), "null");
    // Closing removes the state but keeps the flag and the script name, so a closed host can still
    // be identified. Further events answer Function_Continue.
    EXPECT_TRUE(closing->gonnaClose);
    EXPECT_EQ(closing->lua, nullptr);
    EXPECT_EQ(closing->scriptName, "mods/scripts/closing.lua");
    EXPECT_EQ(closing->call("onPing", {}), Value(TambleLua::Function_Continue));
    EXPECT_NE(other->lua, nullptr);

    auto removing = load("removing.lua");
    EXPECT_EQ(shape(callOf(*removing, "onPing")), "true");
    EXPECT_EQ(removing->lua, nullptr);
    // Unlike after a failed load, where accessedProps is null, a stopped host keeps the container
    // and only empties it.
    ASSERT_NE(removing->accessedProps, nullptr);
    EXPECT_EQ(removing->accessedProps->size(), 0u);
    // The state is already gone here; stopping again must do nothing.
    removing->stop();
}

TEST_F(LuaHostTest, ClassRegistryReadsTheStaticsAndIgnoresWrites) {
    EXPECT_EQ(TambleLua::CLENSE.size(), 150u);
    const ClassInfo* cls = ClassRegistry::resolve("TambleLua");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Reflect::getStatic(cls, "Function_Stop"), Value(1));
    EXPECT_EQ(Reflect::getStatic(cls, "Function_Continue"), Value(0));
    EXPECT_EQ(Reflect::getStatic(cls, "CLENSE"), Value(std::string(TambleLua::CLENSE)));
    // 5 differs from every expected value, so a write that got through would show in the reads
    // below.
    for (const char* name : {"Function_Stop", "Function_Continue", "CLENSE"}) Reflect::setStatic(cls, name, Value(5));
    EXPECT_EQ(Reflect::getStatic(cls, "Function_Stop"), Value(1));
    EXPECT_EQ(Reflect::getStatic(cls, "Function_Continue"), Value(0));
    EXPECT_EQ(Reflect::getStatic(cls, "CLENSE"), Value(std::string(TambleLua::CLENSE)));
}

TEST_F(LuaHostTest, TestDoublesLoadNothing) {
    // Built with the NoScript tag, the base class opens no file and creates no state but still
    // takes the path as its name. Events answer as on an inactive host, which lets a derived
    // double stand in for a script.
    struct Recording : TambleLua {
        Recording() : TambleLua(NoScript{}, "mods/scripts/double.lua") {}
    } host;
    EXPECT_EQ(host.lua, nullptr);
    EXPECT_EQ(host.scriptName, "mods/scripts/double.lua");
    EXPECT_EQ(host.call("onCreate", {}), Value(TambleLua::Function_Continue));
    // An attempt to load that failed would have raised an alert, as the load failure cases show.
    EXPECT_TRUE(alerts().empty());
}
