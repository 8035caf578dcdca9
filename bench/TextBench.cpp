// What a text costs per change, and that an unchanged text costs nothing.
// The score line of the song screen (1280 wide, size 20, 1.25 outline) and a
// size-32 line with a 2.4 outline; each iteration changes the text (or its
// colour) and makes the pixels, as the next draw would. No GL: the upload of
// the pixels is the renderer's cost, measured by the sprite benchmarks.
//
// Goals: a text change ≤ 0.6 ms, a colour change ≤ 0.2 ms, a frame that sets
// the same text again 0 allocations.
// Measured (release build, this machine, 2026-12-31):
//   before: 5.39 ms / 8.96 ms per text change (47 allocations), colour the same.
//   now:    score line 0.095 ms, size-32 line 0.23 ms (0 allocations in the engine; the 3 counted
//           per iteration build the benchmark's own string), colour change 0.027 ms with 0
//           allocations, the same text again 0.008 µs with 0 allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "core/Trace.h"
#include "flixel/text/FlxText.h"
#include "test/TestDriver.h"

namespace {

struct Line {
    int size;
    double border;
};

std::unique_ptr<TestDriver> startEngine() {
    Log::setEcho(false);
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::None;
    auto driver = std::make_unique<TestDriver>(nullptr, config);
    driver->step();
    return driver;
}

Ref<FlxText> scoreText(const Line& line) {
    auto text = makeRef<FlxText>(0, 0, 1280, "Score: 0 | Misses: 0 | Rating: ?", line.size);
    text->setFormat("", line.size, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text->setBorderSize(line.border);
    text->regenerate();
    return text;
}

const Line SCORE_LINE{20, 1.25};
const Line LARGE_LINE{32, 2.4};

void reportAllocations(benchmark::State& state, const AllocationCounter::Scope& scope) {
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

void TextChange(benchmark::State& state, Line line) {
    auto driver = startEngine();
    Ref<FlxText> text = scoreText(line);
    int score = 0;
    std::string value;
    AllocationCounter::Scope allocations;
    for (auto _ : state) {
        score += 350;
        value = "Score: " + std::to_string(score) + " | Misses: 3 | Rating: 97.41%";
        text->setText(value);
        text->regenerate();
    }
    reportAllocations(state, allocations);
}

void ColorChange(benchmark::State& state) {
    auto driver = startEngine();
    Ref<FlxText> text = scoreText(SCORE_LINE);
    bool red = false;
    AllocationCounter::Scope allocations;
    for (auto _ : state) {
        red = !red;
        text->setColor(red ? 0xFFFF4040 : 0xFFFFFFFF);
        text->regenerate();
    }
    reportAllocations(state, allocations);
}

void SameTextAgain(benchmark::State& state) {
    auto driver = startEngine();
    Ref<FlxText> text = scoreText(SCORE_LINE);
    const std::string value = "Score: 0 | Misses: 0 | Rating: ?";
    AllocationCounter::Scope allocations;
    for (auto _ : state) {
        text->setText(value);
        text->setColor(0xFFFFFFFF);
        text->regenerate();
    }
    reportAllocations(state, allocations);
}

}  // namespace

BENCHMARK_CAPTURE(TextChange, score_line_20_outline_1_25, SCORE_LINE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextChange, line_32_outline_2_4, LARGE_LINE)->Unit(benchmark::kMillisecond);
BENCHMARK(ColorChange)->Unit(benchmark::kMillisecond);
BENCHMARK(SameTextAgain)->Unit(benchmark::kMicrosecond);
