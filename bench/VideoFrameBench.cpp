// The video bitmap's frame copy: one decoded 1280 × 720 "RV32" frame taken
// under the frame lock and written into the bitmap's pixels, as render does
// once per game frame while a cutscene plays (the decoder's buffers are
// filled here by the same callbacks the video library calls).
//
// Goals: a copy ≤ 2 ms (an eighth of a 60 fps frame); no allocation per copy.
// Measured (sanitizer build, this machine, 2026-12-31): pixel by pixel 6.6 ms;
// whole rows 0.13 ms (27 GB/s); 0 allocations per copy.
#include <benchmark/benchmark.h>

#include <cstring>

#include "AllocationCounter.h"
#include "core/Trace.h"
#include "openfl/display/BitmapData.h"
#include "vlc/VlcBitmap.h"

namespace {

// Plays the decoder's part: announces the format, then paints one frame.
void decodeOneFrame(NativeVlcPlayer& native, unsigned width, unsigned height) {
    char chroma[5] = {};
    unsigned pitch = 0, lines = 0;
    native.onFormat(chroma, &width, &height, &pitch, &lines);
    void* planes[1] = {};
    native.onLock(planes);
    std::memset(planes[0], 0x7F, static_cast<std::size_t>(pitch) * lines);
    native.onUnlock();
}

void RenderCopiesA720pFrame(benchmark::State& state) {
    Log::setEcho(false);
    constexpr int WIDTH = 1280, HEIGHT = 720;
    VlcBitmap bitmap;
    bitmap.libvlc = std::make_unique<NativeVlcPlayer>();
    decodeOneFrame(*bitmap.libvlc, WIDTH, HEIGHT);
    bitmap.bitmapData = makeRef<BitmapData>(WIDTH, HEIGHT, true, 0);
    bitmap.isPlaying = true;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Far enough back that every call copies.
        bitmap.oldTime = -1000;
        AllocationCounter::Scope scope;
        bitmap.render();
        allocations += scope.count();
        benchmark::DoNotOptimize(bitmap.bitmapData->pixels().data());
    }
    state.counters["allocs/copy"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * WIDTH * HEIGHT * 4);
}

}  // namespace

BENCHMARK(RenderCopiesA720pFrame)->Unit(benchmark::kMillisecond);
