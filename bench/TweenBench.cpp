// Per-step cost of the tween manager with many running tweens, by accessor
// and by name (reflection), the way a busy song screen runs them.
#include <benchmark/benchmark.h>

#include <vector>

#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"

namespace {

TweenOptions looping() {
    TweenOptions options;
    options.type = FlxTweenType::PINGPONG;
    return options;
}

void BM_TweenStepByAccessor(benchmark::State& state) {
    FlxG::resetGlobals();
    std::vector<Ref<FlxPoint>> points;
    for (int i = 0; i < state.range(0); ++i) {
        auto point = makeRef<FlxPoint>();
        FlxTween::tween(point, {TweenProperty::field("x", point->x, 100)}, 1, looping());
        points.push_back(point);
    }
    for (auto _ : state) FlxTweenManager::global().update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TweenStepByAccessor)->Arg(100)->Arg(1000);

void BM_TweenStepByName(benchmark::State& state) {
    FlxG::resetGlobals();
    std::vector<Ref<FlxPoint>> points;
    for (int i = 0; i < state.range(0); ++i) {
        auto point = makeRef<FlxPoint>();
        FlxTween::tween(point, {{"x", 100.0}, {"y", 50.0}}, 1, looping());
        points.push_back(point);
    }
    for (auto _ : state) FlxTweenManager::global().update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TweenStepByName)->Arg(100)->Arg(1000);

void BM_TimerStep(benchmark::State& state) {
    FlxG::resetGlobals();
    for (int i = 0; i < state.range(0); ++i) makeRef<FlxTimer>()->start(0.5, [](const Ref<FlxTimer>&) {}, 0);
    for (auto _ : state) FlxTimerManager::global().update(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TimerStep)->Arg(100)->Arg(1000);

}  // namespace
