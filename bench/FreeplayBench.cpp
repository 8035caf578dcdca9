// The song list with 300 songs: one frame of its update and draw-list
// building, and changeSelection across the list on a fresh save (every score
// read creates and flushes an entry) and on a full one (the held repeat calls
// it ten times a second). Headless, on a copy of the content pack whose week
// catalogue holds one week of 300 songs. Run from the game folder
// (scripts/bench.sh does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "PlayerSettings.h"
#include "core/Trace.h"
#include "core/ValueMap.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr int SONGS = 300;

// A copy of the game folder (files hard-linked) with one week of 300 songs,
// the song list open on it and the working folder moved there.
class BigSongList {
public:
    BigSongList() {
        Log::setEcho(false);
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("songlist-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "mods");
        fs::create_directories(root_ / "saves" / "wickerbell42");
        for (const char* part : {"assets", "manifest"})
            fs::copy(previous_ / part, root_ / part, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        std::ofstream(root_ / "modsList.txt");
        fs::remove_all(root_ / "assets" / "weeks");
        fs::create_directories(root_ / "assets" / "weeks");
        std::ofstream(root_ / "assets" / "weeks" / "weekList.txt") << "big\n";
        std::string rows;
        for (int i = 0; i < SONGS; ++i) {
            if (i) rows += ",";
            rows += "[\"Song " + std::to_string(i) + "\", \"" + (i % 2 ? "bf" : "dad") + "\", [" +
                    std::to_string(i % 256) + ", 100, 200]]";
        }
        std::ofstream(root_ / "assets" / "weeks" / "big.json")
            << R"({"songs": [)" << rows << R"(], "startUnlocked": true, "weekName": "Big"})";
        std::ofstream(root_ / "saves" / "wickerbell42" / "tamble.json") << R"({"flashing": true})";
        fs::current_path(root_);

        DiscordClient::isInitialized = true;  // no presence thread in a benchmark
        EngineConfig config = TestDriver::defaultConfig();
        config.saveRoot = (root_ / "saves").string();
        config.workingFolder = root_.string();
        ClientPrefs::loadDefaultKeys();
        driver = std::make_unique<TestDriver>(
            [] {
                FlxG::save->bind(ClientPrefs::mainSlotName, ClientPrefs::savePath);
                PlayerSettings::init();
                ClientPrefs::loadPrefs();
                return Ref<FlxState>(makeRef<FreeplayState>());
            },
            config);
        driver->step(60);  // past the fade-in
        list = refCast<FreeplayState>(FlxG::state);
    }
    ~BigSongList() {
        list = nullptr;
        driver.reset();
        FreeplayState::resetForTests();
        DiscordClient::isInitialized = false;
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    std::unique_ptr<TestDriver> driver;
    Ref<FreeplayState> list;

private:
    fs::path root_;
    fs::path previous_;
};

void BM_SongListFrame(benchmark::State& state) {
    BigSongList bench;
    if (!bench.list) {
        state.SkipWithError("the song list did not open");
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter::Scope scope;
        bench.driver->step();
        allocations += scope.count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SongListFrame)->Unit(benchmark::kMicrosecond);

void BM_ChangeSelectionFreshSave(benchmark::State& state) {
    BigSongList bench;
    if (!bench.list) {
        state.SkipWithError("the song list did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Highscore::songScores->clear();
        Highscore::songRating->clear();
        state.ResumeTiming();
        bench.list->changeSelection(1, false);
    }
}
BENCHMARK(BM_ChangeSelectionFreshSave)->Unit(benchmark::kMicrosecond);

void BM_ChangeSelectionFullSave(benchmark::State& state) {
    BigSongList bench;
    if (!bench.list) {
        state.SkipWithError("the song list did not open");
        return;
    }
    for (int i = 0; i < SONGS; ++i) bench.list->changeSelection(1, false);
    for (auto _ : state) bench.list->changeSelection(1, false);
}
BENCHMARK(BM_ChangeSelectionFullSave)->Unit(benchmark::kMicrosecond);

}  // namespace
