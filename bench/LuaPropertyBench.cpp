// A script's "getProperty" and "setProperty" of a two-piece path on the play
// state, against the reflection layer's own by-name path access (what the
// callbacks add: the call from Lua, argument conversion, the tag lookup of
// the first piece).
//
// Measured (release build, shared loaded machine, per call): getProperty
// 444 ns from a script vs 107 ns for Reflect::getPath; setProperty 762 ns vs
// 124 ns for Reflect::setPath.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "PlayState.h"
#include "TambleLua.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"

namespace {

constexpr const char* kScript =
    "function reads(n) local s = 0 for i = 1, n do s = s + getProperty('strumLine.x') end return s end\n"
    "function writes(n) for i = 1, n do setProperty('strumLine.x', i) end end\n";

constexpr int kCallsPerScriptCall = 100;

// A play state as the running instance, its strumLine a plain sprite, and a
// host of the script above loaded from a temporary mods/ folder.
class PropertyBench {
public:
    PropertyBench() {
        namespace fs = std::filesystem;
        Log::setEcho(false);
        play->strumLine = makeRef<FlxSprite>(3, 4);
        PlayState::instance = play;
        root_ = fs::temp_directory_path() / ("lua-property-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "mods");
        std::ofstream(root_ / "mods" / "bench.lua") << kScript;
        fs::path previous = fs::current_path();
        fs::current_path(root_);
        host = std::make_unique<TambleLua>("mods/bench.lua");
        fs::current_path(previous);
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

void BM_ScriptGetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    const std::vector<Value> args{Value(kCallsPerScriptCall)};
    for (auto _ : state) benchmark::DoNotOptimize(bench.host->call("reads", args));
    state.SetItemsProcessed(state.iterations() * kCallsPerScriptCall);
}
BENCHMARK(BM_ScriptGetPropertyTwoPieces);

void BM_ReflectGetPathTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Value play(bench.play);
    for (auto _ : state) benchmark::DoNotOptimize(Reflect::getPath(play, "strumLine.x"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReflectGetPathTwoPieces);

void BM_ScriptSetPropertyTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    const std::vector<Value> args{Value(kCallsPerScriptCall)};
    for (auto _ : state) benchmark::DoNotOptimize(bench.host->call("writes", args));
    state.SetItemsProcessed(state.iterations() * kCallsPerScriptCall);
}
BENCHMARK(BM_ScriptSetPropertyTwoPieces);

void BM_ReflectSetPathTwoPieces(benchmark::State& state) {
    PropertyBench bench;
    Value play(bench.play);
    double v = 0;
    for (auto _ : state) {
        Reflect::setPath(play, "strumLine.x", Value(v));
        v += 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReflectSetPathTwoPieces);

}  // namespace
