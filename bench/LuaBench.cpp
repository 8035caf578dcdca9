// Script calls: the host's event call on ten hosts and a script calling a
// registered callback, against bare getglobal / pcall loops on plain states.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <lua.hpp>

#include "TambleLua.h"
#include "core/Trace.h"

namespace {

constexpr const char* kScript =
    "total = 0\n"
    "function onUpdate(elapsed) total = total + elapsed end\n"
    "function callMany(n) local s = 0 for i = 1, n do s = s + add(i, 2) end return s end\n"
    "function callManyBare(n) local s = 0 for i = 1, n do s = s + addBare(i, 2) end return s end\n";

// A working folder with the script in mods/, entered for the benchmark's life.
class ScriptFolder {
public:
    ScriptFolder() {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("lua-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "mods");
        std::ofstream(root_ / "mods" / "bench.lua") << kScript;
        previous_ = fs::current_path();
        fs::current_path(root_);
        Log::setEcho(false);
    }
    ~ScriptFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_, previous_;
};

TambleLua::Setup benchSetup() {
    return {[](TambleLua& host) { host.publishGlobals(); },
            [](TambleLua& host) {
                host.addCallback("add", 2, [](std::span<const Value> a) { return Value(a[0].toFloat() + a[1].toFloat()); });
            }};
}

void HostCallOnUpdateTenHosts(benchmark::State& state) {
    ScriptFolder folder;
    std::vector<std::unique_ptr<TambleLua>> hosts;
    for (int i = 0; i < 10; ++i) hosts.push_back(std::make_unique<TambleLua>("mods/bench.lua", benchSetup()));
    std::vector<Value> args{Value(1.0 / 60)};
    for (auto _ : state) {
        for (auto& host : hosts) benchmark::DoNotOptimize(host->call("onUpdate", args));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(HostCallOnUpdateTenHosts);

void BareCallOnUpdateTenStates(benchmark::State& state) {
    std::vector<lua_State*> states;
    for (int i = 0; i < 10; ++i) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        luaL_dostring(L, kScript);
        states.push_back(L);
    }
    for (auto _ : state) {
        for (lua_State* L : states) {
            lua_getglobal(L, "onUpdate");
            lua_pushnumber(L, 1.0 / 60);
            lua_pcall(L, 1, 1, 0);
            lua_pop(L, 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
    for (lua_State* L : states) lua_close(L);
}
BENCHMARK(BareCallOnUpdateTenStates);

void HostCallbackWithTwoArguments(benchmark::State& state) {
    ScriptFolder folder;
    TambleLua host("mods/bench.lua", benchSetup());
    std::vector<Value> args{Value(1000)};
    for (auto _ : state) benchmark::DoNotOptimize(host.call("callMany", args));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(HostCallbackWithTwoArguments);

int addBare(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2));
    return 1;
}

void BareCallbackWithTwoArguments(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kScript);
    lua_register(L, "addBare", addBare);
    for (auto _ : state) {
        lua_getglobal(L, "callManyBare");
        lua_pushnumber(L, 1000);
        lua_pcall(L, 1, 1, 0);
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    lua_close(L);
}
BENCHMARK(BareCallbackWithTwoArguments);

}  // namespace
