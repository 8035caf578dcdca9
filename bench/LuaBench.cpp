// Script calls: the host's event call on ten hosts and a script calling a
// registered callback, against bare getglobal / pcall loops on plain states.
// Script work: a numeric loop and a table-building loop in the host, and on
// bare states with the compiler on, off, and off with a count hook as the
// host's bounds use it, at several periods.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <lua.hpp>

#include "PlayState.h"
#include "TambleLua.h"
#include "core/Trace.h"

namespace {

constexpr const char* kScript =
    "total = 0\n"
    "function onUpdate(elapsed) total = total + elapsed end\n"
    "function callMany(n) local s = 0 for i = 1, n do s = s + add(i, 2) end return s end\n"
    "function callManyBare(n) local s = 0 for i = 1, n do s = s + addBare(i, 2) end return s end\n"
    "function numeric(n) local s = 0 for i = 1, n do s = (s + i * 3) % 1000003 end return s end\n"
    "function tables(n) local t = {} for i = 1, n do t[i] = {x = i, name = 'n' .. (i % 10)} end\n"
    "  local s = 0 for _, v in ipairs(t) do s = s + v.x + #v.name end return s end\n";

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

// A defined event on ten hosts; goal 1.5x the bare call (per host: / 10).
// 2027-01-01, same bench code, old and new binaries in turn (CPU): 1.62 us
// before, 0.85-0.96 us since one native caller per host reads and calls
// (bare 325-444 ns; bare as the host runs scripts 311-434 ns).
void HostCallOnUpdateTenHosts(benchmark::State& state) {
    ScriptFolder folder;
    std::vector<std::unique_ptr<TambleLua>> hosts;
    for (int i = 0; i < 10; ++i) hosts.push_back(std::make_unique<TambleLua>("mods/bench.lua", benchSetup()));
    std::vector<Value> args{Value(1.0 / 60)};
    const std::string event = "onUpdate";
    for (auto _ : state) {
        for (auto& host : hosts) benchmark::DoNotOptimize(host->call(event, args));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(HostCallOnUpdateTenHosts);

// The same hosts asked for an event their script does not define (most
// events of most scripts). Goal: 20 ns for the ten.
// Measured 2027-01-01 (RelWithDebInfo, shared machine, old and new binaries
// one after the other): 17.7 us before (each host called the missing
// function and caught the error), 1.17 us since a missing event is not
// called; the defined event on the same ten hosts 1.56-1.72 us.
// Then 0.95-1.03 us before, 53 ns (CPU) since a host remembers the events its
// script was found not to define until the state runs again; the defined
// event 1.36-1.38 us before, 1.44-1.57 us after (noisy, shared machine).
// Then, with one name for every host: 41 ns before, 45-46 ns since event
// names have ids (each call finds its name's id instead of one comparison).
void HostCallUndefinedEventTenHosts(benchmark::State& state) {
    ScriptFolder folder;
    std::vector<std::unique_ptr<TambleLua>> hosts;
    for (int i = 0; i < 10; ++i) hosts.push_back(std::make_unique<TambleLua>("mods/bench.lua", benchSetup()));
    std::vector<Value> args{Value(4)};
    // One name for every host, as the play state's dispatch passes it.
    const std::string event = "onBeatHit";
    for (auto _ : state) {
        for (auto& host : hosts) benchmark::DoNotOptimize(host->call(event, args));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(HostCallUndefinedEventTenHosts);

// The play state's dispatch of an event that none of its ten live hosts
// defines: the whole cost of an event no script handles. Goal: 20 ns.
// Measured 2027-01-01 (RelWithDebInfo, shared machine): 27 ns, since the
// dispatch asks each host whether it may answer before walking them (each
// host then compares the event with the names it remembers).
// Then 30-31 ns before, 14.4-15.1 ns since the dispatch finds the event's id
// once and each host tests a bit.
void PlayStateCallUndefinedEventTenHosts(benchmark::State& state) {
    ScriptFolder folder;
    auto play = makeRef<PlayState>();
    for (int i = 0; i < 10; ++i) play->luaArray.push_back(makeRef<TambleLua>("mods/bench.lua", benchSetup()));
    const std::vector<Value> args{Value(4)};
    const std::string event = "onBeatHit";
    for (auto _ : state) benchmark::DoNotOptimize(play->callOnLuas(event, args));
    play->luaArray.clear();
}
BENCHMARK(PlayStateCallUndefinedEventTenHosts);

lua_State* benchState(std::int64_t mode);

// Arg -1: the compiler on (the baseline); 1000: as the host runs scripts.
void BareCallOnUpdateTenStates(benchmark::State& state) {
    std::vector<lua_State*> states;
    for (int i = 0; i < 10; ++i) states.push_back(benchState(state.range(0)));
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
BENCHMARK(BareCallOnUpdateTenStates)->Arg(-1)->Arg(1000);

// A script calling a callback of two numbers, per call; goal 3x the bare one.
// 2027-01-01: 95-101 ns before, 52-54 ns since each closure holds its slot
// (bare 14.5-15.6 ns; bare with the host's compiler off and hook 16.8-17.3).
// Then, old and new binaries in turn: 96-103 ns before, 44-49 ns after,
// with arguments typed once (bare 13.8-15.5 ns; as the host runs 15.7-17.7).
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

// Arg -1: the compiler on (the baseline); 1000: as the host runs scripts,
// compiler off and a count hook every 1000 instructions.
void BareCallbackWithTwoArguments(benchmark::State& state) {
    lua_State* L = benchState(state.range(0));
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
BENCHMARK(BareCallbackWithTwoArguments)->Arg(-1)->Arg(1000);

// What the host's hook does each time: read the clock, compare a frame address.
thread_local std::chrono::steady_clock::time_point benchDeadline;
thread_local const char* benchEntry = nullptr;
void benchHook(lua_State* L, lua_Debug*) {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    if (benchEntry && benchEntry - here > (1 << 20)) luaL_error(L, "stack overflow");
    if (std::chrono::steady_clock::now() > benchDeadline) luaL_error(L, "script ran too long");
}

// Arg: -1 compiler on, no hook; 0 compiler off, no hook; N compiler off, a
// count hook every N instructions.
lua_State* benchState(std::int64_t mode) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (mode >= 0) luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    if (mode > 0) lua_sethook(L, benchHook, LUA_MASKCOUNT, static_cast<int>(mode));
    luaL_dostring(L, kScript);
    benchDeadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
    benchEntry = static_cast<const char*>(__builtin_frame_address(0));
    return L;
}

void runBare(benchmark::State& state, const char* function, int n) {
    lua_State* L = benchState(state.range(0));
    for (auto _ : state) {
        lua_getglobal(L, function);
        lua_pushnumber(L, n);
        lua_pcall(L, 1, 1, 0);
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * n);
    lua_close(L);
}

void BareNumericLoop(benchmark::State& state) { runBare(state, "numeric", 100000); }
BENCHMARK(BareNumericLoop)->Arg(-1)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000);

void BareTableLoop(benchmark::State& state) { runBare(state, "tables", 10000); }
BENCHMARK(BareTableLoop)->Arg(-1)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000);

void runHost(benchmark::State& state, const char* function, int n) {
    ScriptFolder folder;
    TambleLua host("mods/bench.lua", benchSetup());
    std::vector<Value> args{Value(n)};
    for (auto _ : state) benchmark::DoNotOptimize(host.call(function, args));
    state.SetItemsProcessed(state.iterations() * n);
}

void HostNumericLoop(benchmark::State& state) { runHost(state, "numeric", 100000); }
BENCHMARK(HostNumericLoop);

void HostTableLoop(benchmark::State& state) { runHost(state, "tables", 10000); }
BENCHMARK(HostTableLoop);

}  // namespace
