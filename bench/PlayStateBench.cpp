// The play state's script dispatch over hosts that run nothing (the
// dispatch's own cost, to stay small next to one script call), and a by-name
// read and write of one of its fields against direct access.
#include <benchmark/benchmark.h>

#include "PlayState.h"
#include "core/Reflect.h"

namespace {

void BM_CallOnLuasTenIdleHosts(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    for (int i = 0; i < 10; ++i) play->luaArray.push_back(makeRef<TambleLua>("idle" + std::to_string(i) + ".lua"));
    const std::vector<Value> args = {1, "x"};
    for (auto _ : state) benchmark::DoNotOptimize(play->callOnLuas("onUpdate", args));
}
BENCHMARK(BM_CallOnLuasTenIdleHosts);

void BM_PlayStateFieldReadDirect(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(play.get());
        double health = play->health;
        benchmark::DoNotOptimize(health);
    }
}
BENCHMARK(BM_PlayStateFieldReadDirect);

void BM_PlayStateFieldReadByName(benchmark::State& state) {
    Value play = makeRef<PlayState>();
    for (auto _ : state) benchmark::DoNotOptimize(Reflect::getProperty(play, "health"));
}
BENCHMARK(BM_PlayStateFieldReadByName);

void BM_PlayStateFieldWriteDirect(benchmark::State& state) {
    auto play = makeRef<PlayState>();
    double v = 0;
    for (auto _ : state) {
        play->health = v;
        v += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayStateFieldWriteDirect);

void BM_PlayStateFieldWriteByName(benchmark::State& state) {
    Value play = makeRef<PlayState>();
    double v = 0;
    for (auto _ : state) {
        Reflect::setProperty(play, "health", v);
        v += 1;
    }
}
BENCHMARK(BM_PlayStateFieldWriteByName);

}  // namespace
