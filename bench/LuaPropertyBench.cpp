// A script's "getProperty" and "setProperty" of a two-piece path on the play
// state, against the reflection layer's own by-name path access (what the
// callbacks add: the call from Lua, argument conversion, the tag lookup of
// the first piece). The callback share is shown apart: the same calls made
// straight to the callbacks (no Lua), and a script calling a callback that
// does nothing with the same argument. Each reports its heap allocations
// per call (operator new, the game thread).
//
// Measured (release build, shared loaded machine, CPU time per call):
//   before: get 444 ns vs 107 ns Reflect::getPath; set 762 ns vs 124 ns Reflect::setPath.
//   main 880eeaa: get 285-290 ns vs 61 ns (3.5 allocations); set 300-350 ns vs 60 ns.
//   main 9e32e35, number: get 231-255 ns vs 65 (5 allocations), set 256-277 vs 63 (5); callback alone 190-200.
//   path walked in place, tags by text, texts reused: get 136-140 ns (0), set 145-152 (0); callback alone
//     83-90 (Bool 100, text get 1 allocation as in the reflection baseline); empty callback 40-44 (was 49-53, 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AllocationCounter.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "lua/LuaArgs.h"
#include "lua/LuaPropertyCallbacks.h"

namespace {

constexpr const char* kScript =
    "function reads(path, n) local s for i = 1, n do s = getProperty(path) end return s end\n"
    "function writes(path, value, n) for i = 1, n do setProperty(path, value) end end\n"
    "function counts(n) for i = 1, n do setProperty('strumLine.x', i) end end\n"
    "function nothing(path, n) for i = 1, n do doNothing(path) end end\n";

constexpr int kCallsPerScriptCall = 100;

// A play state as the running instance, its strumLine a plain sprite and
// its score line a text, and a host of the script above loaded from a
// temporary mods/ folder.
class PropertyBench {
public:
    PropertyBench() {
        namespace fs = std::filesystem;
        Log::setEcho(false);
        play->strumLine = makeRef<FlxSprite>(3, 4);
        play->scoreTxt = makeRef<FlxText>(0, 0, 0, "Score: 0", 20);
        PlayState::instance = play;
        root_ = fs::temp_directory_path() / ("lua-property-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "mods");
        std::ofstream(root_ / "mods" / "bench.lua") << kScript;
        fs::path previous = fs::current_path();
        fs::current_path(root_);
        host = std::make_unique<TambleLua>("mods/bench.lua");
        fs::current_path(previous);
        host->addCallback("doNothing", 1, [](std::span<const Value>) { return Value(); });
    }
    ~PropertyBench() {
        host.reset();
        PlayState::instance.reset();
        std::filesystem::remove_all(root_);
    }

    Ref<PlayState> play = makeRef<PlayState>();
    std::unique_ptr<TambleLua> host;

private:
    std::filesystem::path root_;
};

// Runs body once per iteration, calls times each, and reports the calls and
// the allocations per call.
template <class Body>
void measure(benchmark::State& state, int calls, Body&& body) {
    const std::uint64_t before = AllocationCounter::thisThread();
    for (auto _ : state) body();
    const double made = static_cast<double>(AllocationCounter::thisThread() - before);
    const double total = static_cast<double>(state.iterations()) * calls;
    state.SetItemsProcessed(state.iterations() * calls);
    if (total > 0) state.counters["allocationsPerCall"] = made / total;
}

// A path, and for writes the value: a number, a Bool, a short text.
struct Case {
    const char* path;
    Value value;
};
Case benchCase(int index) {
    switch (index) {
        case 1: return {"strumLine.visible", Value(true)};
        case 2: return {"scoreTxt.text", Value("Score: 0")};
        default: return {"strumLine.x", Value(3.5)};
    }
}
void caseArguments(benchmark::internal::Benchmark* b) { b->ArgNames({"number/bool/text"})->DenseRange(0, 2); }

void BM_ScriptGetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    const std::vector<Value> args{Value(c.path), Value(kCallsPerScriptCall)};
    measure(state, kCallsPerScriptCall, [&] { benchmark::DoNotOptimize(bench.host->call("reads", args)); });
}
BENCHMARK(BM_ScriptGetPropertyTwoPieces)->Apply(caseArguments);

void BM_ReflectGetPathTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    Value play(bench.play);
    measure(state, 1, [&] { benchmark::DoNotOptimize(Reflect::getPath(play, c.path)); });
}
BENCHMARK(BM_ReflectGetPathTwoPieces)->Apply(caseArguments);

// The callback alone, its arguments already converted.
void BM_CallbackGetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    const Value args[] = {Value(c.path)};
    measure(state, 1, [&] {
        benchmark::DoNotOptimize(LuaPropertyCallbacks::getProperty(*bench.host, LuaArgs(args)));
    });
}
BENCHMARK(BM_CallbackGetPropertyTwoPieces)->Apply(caseArguments);

void BM_ScriptSetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    const std::vector<Value> args{Value(c.path), c.value, Value(kCallsPerScriptCall)};
    measure(state, kCallsPerScriptCall, [&] { benchmark::DoNotOptimize(bench.host->call("writes", args)); });
}
BENCHMARK(BM_ScriptSetPropertyTwoPieces)->Apply(caseArguments);

// A new number on every write, as a script that moves something writes.
void BM_ScriptSetPropertyCountingTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    const std::vector<Value> args{Value(kCallsPerScriptCall)};
    measure(state, kCallsPerScriptCall, [&] { benchmark::DoNotOptimize(bench.host->call("counts", args)); });
}
BENCHMARK(BM_ScriptSetPropertyCountingTwoPieces);

void BM_ReflectSetPathTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    Value play(bench.play);
    measure(state, 1, [&] { Reflect::setPath(play, c.path, c.value); });
}
BENCHMARK(BM_ReflectSetPathTwoPieces)->Apply(caseArguments);

void BM_CallbackSetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Case c = benchCase(static_cast<int>(state.range(0)));
    const Value args[] = {Value(c.path), c.value};
    measure(state, 1, [&] {
        benchmark::DoNotOptimize(LuaPropertyCallbacks::setProperty(*bench.host, LuaArgs(args)));
    });
}
BENCHMARK(BM_CallbackSetPropertyTwoPieces)->Apply(caseArguments);

// The call from Lua alone: a callback that does nothing, passed the path.
void BM_ScriptEmptyCallbackWithPath(benchmark::State& state) {
    PropertyBench bench;
    const std::vector<Value> args{Value("strumLine.x"), Value(kCallsPerScriptCall)};
    measure(state, kCallsPerScriptCall, [&] { benchmark::DoNotOptimize(bench.host->call("nothing", args)); });
}
BENCHMARK(BM_ScriptEmptyCallbackWithPath);

}  // namespace
