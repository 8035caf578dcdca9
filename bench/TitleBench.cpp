// The cost between start-up and a shown title: the title screen's create
// (settings, scores, layout, the intro pick) and its startIntro (the title
// picture's sheets and the intro layer), headless on the real content pack.
// Run from the game folder (scripts/bench.sh does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "FlashingState.h"
#include "Paths.h"
#include "TitleState.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimerManager.h"
#include "test/TestDriver.h"

namespace {

void BM_TitleCreateAndStartIntro(benchmark::State& state) {
    Log::setEcho(false);
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("title-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "wickerbell42");
    std::ofstream(root / "wickerbell42" / "tamble.json") << R"({"flashing": true})";
    DiscordClient::isInitialized = true;  // no presence thread in a benchmark
    EngineConfig config = TestDriver::defaultConfig();
    config.saveRoot = root.string();
    ClientPrefs::loadDefaultKeys();
    Ref<FlxState> holder = makeRef<FlxState>();
    TestDriver driver([holder] { return holder; }, config);
    driver.step();
    for (auto _ : state) {
        auto title = makeRef<TitleState>();
        FlxG::state = title;
        title->create();
        title->startIntro();
        benchmark::DoNotOptimize(title->titleText);
        state.PauseTiming();
        FlxG::state = holder;
        title->destroy();
        FlxTimerManager::global().clear();
        FlxTweenManager::global().clear();
        TitleState::initialized = false;
        state.ResumeTiming();
    }
    DiscordClient::isInitialized = false;
    fs::remove_all(root);
}
BENCHMARK(BM_TitleCreateAndStartIntro)->Unit(benchmark::kMillisecond);

}  // namespace
