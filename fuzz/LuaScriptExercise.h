#pragma once
// Drives the script host with a script file as a mod ships it: the bytes
// become mods/fuzz.lua in the current working folder and load through the
// real host (sandbox, loader, failure path, globals, callbacks, "onCreate"),
// which is then sent events with arguments, a global and a flag read. The
// host's own bounds apply, with a short time budget and a small memory bound
// so an endless loop or a runaway allocation ends quickly as a script error. Shared by the fuzz target and the test that
// replays what it kept.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "TambleLua.h"
#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace lua_script_exercise {

inline TambleLua::Setup setup() {
    TambleLua::Setup setup;
    setup.limits.callSeconds = 0.05;
    setup.limits.memoryBytes = std::size_t(64) << 20;
    setup.publishGlobals = [](TambleLua& host) { host.publishGlobals(); };
    setup.registerCallbacks = [](TambleLua& host) {
        host.addCallback("echo", 5, [](std::span<const Value> a) { return a.empty() ? Value() : a[0]; });
        host.addCallback("fail", 1, [](std::span<const Value>) -> Value { throw ScriptError("Invalid field: x"); });
        host.addCallback("event", 1, [&host](std::span<const Value> a) {
            return host.call(a.empty() ? "" : Std::string(a[0]), {});
        });
    };
    return setup;
}

}  // namespace lua_script_exercise

inline void exerciseLuaScript(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out("mods/fuzz.lua", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TambleLua host("mods/fuzz.lua", lua_script_exercise::setup());
    auto list = ValueArray::make({Value(1), Value("two"), Value(ValueRecord::make({{"x", Value(2.5)}}))});
    host.call("onUpdate", {Value(1.0 / 60)});
    host.call("onEvent", {Value("Hey!"), Value(list), Value()});
    host.set("shared", Value(list));
    host.getBool("luaDebugMode");
    host.call("onDestroy", {});
    host.stop();
}
