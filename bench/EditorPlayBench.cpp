// One frame of the chart editor's test play with its spawn window full: the
// note step (placement, hold clipping, the opponent's hits, leaving the
// screen) runs over every spawned note each frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxG.h"
#include "test/TestDriver.h"

namespace {

// A row every 62.5 ms in each of the eight lanes (a 32nd note at 120 beats a
// minute), every fourth with a hold of two steps: some 340 notes and hold
// pieces in the 1.5 s spawn window.
Value denseChart() {
    ArrayRef sections = ValueArray::make();
    for (int s = 0; s < 20; ++s) {
        ArrayRef rows = ValueArray::make();
        for (int n = 0; n < 32; ++n) {
            const double time = (s * 32 + n) * 62.5;
            for (int lane = 0; lane < 8; ++lane)
                rows->push(ValueArray::make({time, lane, (n + lane) % 4 == 0 ? 250.0 : 0.0}));
        }
        sections->push(ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", s % 2 == 0}}));
    }
    return Value(ValueRecord::make(
        {{"song", "Benchmark"}, {"bpm", 120}, {"speed", 1.2}, {"needsVoices", false}, {"notes", sections}}));
}

// The test play's update with the clock held (elapsed 0) in the middle of
// the chart, the window full, no drawing. Goal: well under a millisecond,
// and no allocation in a frame.
// Measured 2027-01-01 (sanitized debug build, shared machine, load about
// 68): 143 us a frame with 314 notes spawned, no allocation.
void BM_EditorPlayUpdateFullWindow(benchmark::State& state) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;  // no presence thread in a benchmark
    PlayState::resetForTests();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = denseChart();
    Conductor::changeBPM(120);
    auto play = makeRef<EditorPlayState>(10000);
    TestDriver driver([play] { return play; });
    driver.step();
    play->startingSong = false;
    Conductor::songPosition = 10000;
    play->update(0);
    play->update(0);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter::Scope scope(true);
        play->update(0);
        allocations += scope.count();
        benchmark::DoNotOptimize(play->notes->length());
    }
    state.counters["notesSpawned"] = play->notes->length();
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    PlayState::resetForTests();
}
BENCHMARK(BM_EditorPlayUpdateFullWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
