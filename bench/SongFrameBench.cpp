// One song frame's costs: the heap allocations of a steady frame (update and
// draw, headless) of a pack song and of the 100 000-note chart past their
// countdowns (goal: none), the fragments a frame draws through GL (goal: two
// screens) and a pack song's creation (goal: 0.25 s and 80 MB).
// Measured 2027-01-01 (RelWithDebInfo, llvmpipe, shared machine, old and new
// binaries one after the other):
//   allocations, median frame: tutorial 6 before, 0 after (mean 6.97 to 0.92:
//   frames that hit a note rebuild the score line); the dense chart 6 to 0.
//   fragments: 4.32 M (4.69 screens) before, 2.48 M (2.69 screens) after,
//   since the HUD cameras draw straight into the frame; the rest is the
//   stage's own overlapping full-screen pieces, so the goal is not met.
//   Since bot play is switched on after creation (creation reads it from the
//   gameplay settings, so the dense chart had been measured on the game-over
//   screen): tutorial median 0, mean 9.0-9.5 (hits: pop-ups, score line);
//   the dense chart median 6 before, 2 after (hold pieces keep their own clip
//   rectangle, a receptor's colour shift is not written again unchanged), mean
//   72 to 67; what is left is the note group's index entry for each spawned
//   note and the pop-ups of hits.
//   Then the dense chart's median 2 before, 0 after (mean 66.6 to 63.0): the
//   note group reuses its index entries (a note spawned, one removed, the
//   sort every beat), a removed hold piece's clip rectangle serves the next
//   one, a tween has room for its fields when it starts, and the note events
//   for scripts fill one kept argument list; the mean is the hits' pop-ups.
//   Then 2.48 M before, 1.67 M (1.81 screens) after, the frame pixel for
//   pixel the same: large pictures are drawn inside a scissor around their
//   cells that hold anything visible (the curtains' wide clear middle, the
//   characters' margins); untrimmedFragments shows the figure without it.
//   creation (warm caches: the last of three runs): tutorial 20 ms, daybreak
//   77 ms, eggnog 83–89 ms, about 16.5 MB held, before and after alike.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/system/System.h"
#include "render/Renderer.h"
#include "test/TestDriver.h"

namespace {

// A chart of 100 000 notes in 16-note sections, one in five with a hold.
Value denseChart() {
    ArrayRef sections = ValueArray::make();
    for (int s = 0; s < 100000 / 16; ++s) {
        ArrayRef rows = ValueArray::make();
        for (int n = 0; n < 16; ++n)
            rows->push(ValueArray::make({(s * 16 + n) * 93.75, n % 8, n % 5 == 0 ? 187.5 : 0.0}));
        sections->push(ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", s % 2 == 0}}));
    }
    return Value(ValueRecord::make({{"song", "Benchmark"}, {"bpm", 160}, {"speed", 2.7}, {"needsVoices", false},
                                    {"notes", sections}}));
}

// Frames of the song under bot play, counting each frame's allocations on
// the game thread: the median frame is the steady one (frames that hit a
// note rebuild the score line, as they should); the mean is shown beside it.
// The song past its countdown, under bot play, drawn through GL or not.
std::unique_ptr<TestDriver> startSong(const Value& chart, bool gl) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = chart;
    auto play = makeRef<PlayState>();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
    auto driver = std::make_unique<TestDriver>([play] { return play; }, config);
    // Creation takes bot play from the gameplay settings: it is switched on after.
    driver->step();
    play->cpuControlled = true;
    driver->step(299);
    return driver;
}

void runSongFrames(benchmark::State& state, const Value& chart) {
    auto driver = startSong(chart, false);
    auto play = refCast<PlayState>(FlxG::state);
    if (!play || play->startingSong || play->subState) {
        state.SkipWithError("the song did not start, or a screen is open over it");
        return;
    }
    std::vector<std::uint64_t> perFrame;
    perFrame.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const std::uint64_t before = AllocationCounter::thisThread();
        driver->step();
        perFrame.push_back(AllocationCounter::thisThread() - before);
    }
    if (!perFrame.empty()) {
        double total = 0;
        for (std::uint64_t made : perFrame) total += static_cast<double>(made);
        std::sort(perFrame.begin(), perFrame.end());
        state.counters["medianAllocationsPerFrame"] = static_cast<double>(perFrame[perFrame.size() / 2]);
        state.counters["meanAllocationsPerFrame"] = total / static_cast<double>(perFrame.size());
    }
    state.counters["notesOnScreen"] = play->notes ? play->notes->length() : 0;
    state.counters["songPosition"] = Conductor::songPosition;
    PlayState::resetForTests();
}

void BM_SongFrameAllocationsTutorial(benchmark::State& state) {
    runSongFrames(state, Song::loadFromJson("tutorial", "tutorial"));
}
BENCHMARK(BM_SongFrameAllocationsTutorial)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SongFrameAllocationsDenseChart(benchmark::State& state) {
    runSongFrames(state, denseChart());
}
BENCHMARK(BM_SongFrameAllocationsDenseChart)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

namespace {

// Fragments one song frame draws (an occlusion query over the frame, so
// every blended pixel of every draw counts, layer blits included), against
// one 1280 × 720 screen. Goal: at most two screens.
void BM_SongFrameFragmentsTutorial(benchmark::State& state) {
    auto driver = startSong(Song::loadFromJson("tutorial", "tutorial"), true);
    if (!Renderer::get()) {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    double fragments = 0;
    for (auto _ : state) {
        glBeginQuery(GL_SAMPLES_PASSED, query);
        driver->step();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 passed = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &passed);
        fragments = static_cast<double>(passed);
    }
    state.counters["drawCalls"] = Renderer::get()->drawCalls();
    state.counters["passes"] = Renderer::get()->passes();
    // The same frame once more with every picture drawn whole.
    Renderer::get()->setTrimsBlankCells(false);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    FlxG::game->captureFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    Renderer::get()->setTrimsBlankCells(true);
    GLuint64 whole = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &whole);
    glDeleteQueries(1, &query);
    state.counters["untrimmedFragments"] = static_cast<double>(whole);
    state.counters["fragmentsPerFrame"] = fragments;
    state.counters["screens"] = fragments / (1280.0 * 720.0);
    PlayState::resetForTests();
}
BENCHMARK(BM_SongFrameFragmentsTutorial)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

// A pack song's creation to its first countdown frame (stage, characters,
// scripts, HUD, notes), headless: the time and the heap bytes it leaves in
// use. Goal: 0.25 s and 80 MB for every pack song.
void BM_CreatePackSong(benchmark::State& state, const char* song) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    double heldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = Song::loadFromJson(song, song);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        auto play = makeRef<PlayState>();
        auto driver = std::make_unique<TestDriver>([play] { return play; });
        driver->step();
        benchmark::DoNotOptimize(play->startedCountdown);
        state.PauseTiming();
        heldBytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
        driver.reset();
        play.reset();
        state.ResumeTiming();
    }
    state.counters["heldMB"] = heldBytes / 1e6;
    PlayState::resetForTests();
}
BENCHMARK_CAPTURE(BM_CreatePackSong, tutorial, "tutorial")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSong, daybreak, "daybreak")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSong, eggnog, "eggnog")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// A pack song's creation to its first countdown frame from cold caches, as
// the song list starts it: the engine (and its GL context) already runs a
// blank state, every picture and sound is read afresh. Reports the time, the
// resident memory it adds (the driver's textures included with GL) and the
// heap bytes, the first run (fonts and shaders made once per process) beside
// the later ones. Goal: 0.25 s and 80 MB without GL; with GL at most 1.5
// times that (a picture's pixels are not kept twice).
// Measured 2027-01-01 (RelWithDebInfo, llvmpipe, shared machine, old and new
// binaries one after the other), resident MB added, later runs (first run):
//   tutorial  no GL 174 (178), GL 280 (344) before, 175 (201) after;
//   daybreak  no GL 268 (271), GL 461 (561) before, 270 (284) after;
//   eggnog    no GL 291 (294), GL 515 (615) before, 293 (307) after,
// since a file's pixels are let go of once uploaded and pictures go up in
// 1 MB bands. CPU time unchanged: tutorial 0.41 s without GL, 0.51-0.53 s
// with; daybreak 0.62-0.66 / 0.85-0.87 s; eggnog 0.60-0.64 / 0.85-0.87 s.
// Since decoded pixels are turned into words four bytes at a time (same
// runs, no GL): tutorial 353-359 ms before, 347 ms after, 174 MB either way.
// Most of it is decoding the stage's and characters' pictures, which are
// also most of the memory: the 0.25 s and 80 MB goal is not met.
void BM_CreatePackSongCold(benchmark::State& state, const char* song, bool gl) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::resetForTests();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
    TestDriver driver([] { return makeRef<FlxState>(); }, config);
    driver.step(2);
    if (gl && !Renderer::get()) {
        state.SkipWithError("no GL context");
        return;
    }
    double residentMB = 0, heapMB = 0, firstMs = 0, firstResidentMB = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = Song::loadFromJson(song, song);
        System::gc();
        const std::int64_t residentBefore = System::totalMemory();
        const std::size_t heapBefore = mallinfo2().uordblks;
        auto play = makeRef<PlayState>();
        const auto started = std::chrono::steady_clock::now();
        state.ResumeTiming();
        FlxG::switchState(play);
        driver.step();
        benchmark::DoNotOptimize(play->startedCountdown);
        state.PauseTiming();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        System::gc();
        residentMB = static_cast<double>(System::totalMemory() - residentBefore) / 1e6;
        heapMB = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore)) / 1e6;
        if (first) {
            firstMs = ms;
            firstResidentMB = residentMB;
            first = false;
        }
        // Back to a blank state with every cache emptied, as between songs.
        play.reset();
        FlxG::switchState(makeRef<FlxState>());
        driver.step();
        Paths::clearStoredMemory();
        Paths::clearUnusedMemory();
        FlxG::bitmap->clearCache();
        state.ResumeTiming();
    }
    state.counters["residentMB"] = residentMB;
    state.counters["heapMB"] = heapMB;
    state.counters["firstMs"] = firstMs;
    state.counters["firstResidentMB"] = firstResidentMB;
    PlayState::resetForTests();
}
BENCHMARK_CAPTURE(BM_CreatePackSongCold, tutorial, "tutorial", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, tutorialGL, "tutorial", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, daybreak, "daybreak", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, daybreakGL, "daybreak", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, eggnog, "eggnog", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, eggnogGL, "eggnog", true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
