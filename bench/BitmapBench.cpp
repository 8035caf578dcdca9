// Bitmap costs that must follow the size of the change, not of the bitmap or
// the cache: a 64×64 copy out of a 4096² sheet (the texture-atlas player
// copies a piece per change), and FlxG.bitmap.add of bitmaps without a key
// (an atlas export of 65536 frames adds that many).
//
// Goals: the copy ≤ 0.05 ms; adding grows linearly with the count.
// Measured (release build, this machine, 2026-12-31):
//   before: copy 52.5 ms; the second 2000 adds 34 ms (a scan of the cache per add).
//   now:    copy 10.5–12.4 µs; 2000 / 4000 / 65536 bitmaps each added and found again in
//           0.59 / 1.23 / 32 ms (linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace {

void CopyPieceFromLargeSheet(benchmark::State& state) {
    BitmapData sheet(4096, 4096, true, 0xFF336699);
    BitmapData piece(64, 64, true, 0);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 60;
        piece.copyPixels(sheet, Rectangle(step * 64, step * 64, 64, 64), Point(0, 0));
        benchmark::DoNotOptimize(piece.pixels().data());
    }
}

void AddBitmapsWithoutKey(benchmark::State& state) {
    Log::setEcho(false);
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::None;
    TestDriver driver(nullptr, config);
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Ref<BitmapData>> bitmaps;
    for (std::size_t i = 0; i < count; ++i) bitmaps.push_back(makeRef<BitmapData>(1, 1));
    for (auto _ : state) {
        // Each bitmap twice: once new, once found again.
        for (const auto& bitmap : bitmaps) benchmark::DoNotOptimize(FlxG::bitmap->add(bitmap));
        for (const auto& bitmap : bitmaps) benchmark::DoNotOptimize(FlxG::bitmap->add(bitmap));
        state.PauseTiming();
        FlxG::bitmap->clearCache();
        state.ResumeTiming();
    }
    state.counters["bitmaps"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(CopyPieceFromLargeSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddBitmapsWithoutKey)->Arg(2000)->Arg(4000)->Arg(65536)->Unit(benchmark::kMillisecond);
