// Every game callback a script can call, called with every kind of argument a
// script can pass (nothing, nil, zeros, negative, non-finite and huge numbers,
// empty and path-like texts, flags, tables, and real names of the play
// state's objects) on a running play state: the process survives (the
// sanitizer build checks every step), and the host still answers afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxSprite.h"
#include "lua/LuaCallbackIndex.h"

namespace {

const char* const kScript = R"(
function onCreate() luaDebugMode = true end
function probe(name, a, b, c, d, e) return _G[name](a, b, c, d, e) end
function alive() return 'yes' end
)";

// Callbacks that leave the song screen: called last, once.
bool leavesTheScreen(const std::string& name) {
    return name == "exitSong" || name == "loadSong" || name == "restartSong" || name == "endSong";
}

TEST_F(RunningPlayStateTest, EveryCallbackToleratesEveryKindOfArgument) {
    auto host = loadScript("probe", kScript);
    ASSERT_NE(host->lua, nullptr);
    state->strumLine = makeRef<FlxSprite>(1, 2);
    host->call("probe", {Value("makeLuaSprite"), Value("spr"), Value(""), Value(0), Value(0)});
    host->call("probe", {Value("makeLuaText"), Value("txt"), Value("t"), Value(100), Value(0), Value(0)});

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto table = [] { return Value(ValueArray::make({Value(1), Value("x")})); };
    const std::vector<std::vector<Value>> argumentSets = {
        {},
        {Value(), Value(), Value(), Value(), Value()},
        {Value(0), Value(0), Value(0), Value(0), Value(0)},
        {Value(-1), Value(-1), Value(-1), Value(-1), Value(-1)},
        {Value(nan), Value(inf), Value(-inf), Value(1e300), Value(-1e300)},
        {Value(2147483648.0), Value(-2147483649.0), Value(255), Value(256), Value(2.5)},
        {Value(""), Value(""), Value(""), Value(""), Value("")},
        {Value(".."), Value("../../outside/x"), Value("C:/x"), Value("/etc/passwd"), Value("a.b.c")},
        {Value(true), Value(false), Value(true), Value(false), Value(true)},
        {table(), table(), table(), table(), Value(ValueRecord::make({{"k", Value(1)}}))},
        {Value("spr"), Value("x"), Value(5), Value(5), Value("FF0000")},
        {Value("txt"), Value("0x80FF0000"), Value(3), Value("center"), Value(1)},
        {Value("strumLine"), Value(0), Value("x"), Value(1), Value(1)},
        {Value("members"), Value(0), Value("scale.x"), Value(1), Value(true)},
        {Value("boyfriend.x"), Value(1), Value(2), Value(3), Value(4)},
        {Value("camHUD"), Value("hud"), Value("add"), Value(0), Value(0)},
    };
    std::vector<std::string> last;
    for (const LuaCallbackRow& row : LuaCallbackIndex::rows()) {
        if (!row.implementation) continue;
        if (leavesTheScreen(row.name)) {
            last.push_back(row.name);
            continue;
        }
        for (const auto& arguments : argumentSets) {
            std::vector<Value> call{Value(row.name)};
            call.insert(call.end(), arguments.begin(), arguments.end());
            host->call("probe", call);
        }
        ASSERT_EQ(host->call("alive", {}), Value("yes")) << row.name;
        driver->step();
    }
    for (const std::string& name : last) {
        host->call("probe", {Value(name), Value(""), Value(-1)});
        ASSERT_EQ(host->call("alive", {}), Value("yes")) << name;
    }
    driver->step(60);
}

}  // namespace
