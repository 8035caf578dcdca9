// Per-step cost of the tween and timer managers with many running tweens, by
// accessor and by name (reflection), the way a busy song screen runs them.
//
// Goals (release build): a frame of 500 by-name tweens makes no heap
// allocation; the by-name step costs at most 2x the accessor step moving the
// same two fields; starting and cancelling 16000 tweens or timers is linear
// (<= 5 ms for all of them).
// Measured 2026-12-31, RelWithDebInfo on the shared build machine: 1000 tweens
// of two fields 18.4-19.0 us by accessor, 37.9-54.1 us by name (2.1x-2.8x under
// the load of other builds, so the 2x goal is not shown yet; by name had
// copied a std::function per field and step); the 500-tween frame 30.5 us and 0
// allocations (it was one allocation per tweened field: 1500); timers 0
// allocations per step; 16000 tweens started and cancelled 1.33 ms, timers
// 1.02 ms (the managers had scanned their lists on every add and remove).
// Re-measured 21:59 UTC (release, load 42): 1000 tweens 20.1 us by accessor, 31.7 us by name
// (1.58x; the binary before number fields were written without a Value: 18.8 vs 34.1 us,
// 1.81x), 100 tweens 1.77 vs 2.98 us (1.69x): within the 2x goal.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"

namespace {

TweenOptions looping() {
    TweenOptions options;
    options.type = FlxTweenType::PINGPONG;
    return options;
}

// Both cases move the same two fields of a point.
void BM_TweenStepByAccessor(benchmark::State& state) {
    FlxG::resetGlobals();
    std::vector<Ref<FlxPoint>> points;
    for (int i = 0; i < state.range(0); ++i) {
        auto point = makeRef<FlxPoint>();
        FlxTween::tween(point, {TweenProperty::field("x", point->x, 100), TweenProperty::field("y", point->y, 50)}, 1,
                        looping());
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

// One frame of 500 sprites tweened by name through their setters (x, alpha,
// scale.x), as scripts start them; reports heap allocations per frame.
void BM_TweenFrame500ByName(benchmark::State& state) {
    FlxG::resetGlobals();
    std::vector<Ref<FlxSprite>> sprites;
    for (int i = 0; i < 500; ++i) {
        auto sprite = makeRef<FlxSprite>(i, 0);
        FlxTween::tween(sprite, {{"x", i + 100.0}, {"alpha", 0.0}, {"scale.x", 2.0}}, 1, looping());
        sprites.push_back(sprite);
    }
    FlxTweenManager::global().update(1.0 / 60);  // every tween has begun
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter::Scope frame;
        FlxTweenManager::global().update(1.0 / 60);
        allocations += frame.count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TweenFrame500ByName)->Unit(benchmark::kMicrosecond);

void BM_TimerStep(benchmark::State& state) {
    FlxG::resetGlobals();
    for (int i = 0; i < state.range(0); ++i) makeRef<FlxTimer>()->start(0.5, [](const Ref<FlxTimer>&) {}, 0);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter::Scope frame;
        FlxTimerManager::global().update(1.0 / 60);
        allocations += frame.count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TimerStep)->Arg(100)->Arg(1000);

// Registering and leaving the manager: 16000 tweens started, then cancelled
// in the order they started.
void BM_TweenStartCancel(benchmark::State& state) {
    FlxG::resetGlobals();
    auto point = makeRef<FlxPoint>();
    std::vector<Ref<VarTween>> tweens;
    for (int i = 0; i < state.range(0); ++i)
        tweens.push_back(makeRef<VarTween>(TweenOptions{}, point, std::vector<TweenProperty>{}));
    for (auto _ : state) {
        for (const auto& tween : tweens) tween->start();
        for (const auto& tween : tweens) tween->cancel();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TweenStartCancel)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_TimerStartCancel(benchmark::State& state) {
    FlxG::resetGlobals();
    std::vector<Ref<FlxTimer>> timers;
    for (int i = 0; i < state.range(0); ++i) timers.push_back(makeRef<FlxTimer>());
    for (auto _ : state) {
        for (const auto& timer : timers) timer->start(1, nullptr, 0);
        for (const auto& timer : timers) timer->cancel();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FlxG::resetGlobals();
}
BENCHMARK(BM_TimerStartCancel)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
