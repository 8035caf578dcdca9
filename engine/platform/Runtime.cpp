/*
 * Keeps the state of one engine run in a single function-local object that the static functions
 * read and change. begin installs the settings and the platform and resets the exit request;
 * endPlatform destroys the platform and restores default settings. Neither touches the posted
 * work, so dropPosted is the call that discards it.
 */
#include "platform/Runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Trace.h"
#include "platform/Platform.h"

namespace {

struct RuntimeState {
    std::unique_ptr<Platform> platform;
    EngineConfig config;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    bool quit = false;
    int exitCode = 0;
};

RuntimeState& state() {
    static RuntimeState instance;
    return instance;
}

// Marks print until the first frame is swapped, and only when asked for.
bool& startupMarksOpen() {
    // The environment is read once, at the first call, and an empty value counts as unset. Callers
    // get a reference so that markFirstFrameSwapped can close the flag.
    static bool open = [] {
        const char* asked = std::getenv("ASHENMOOR_STARTUP_TIMES");
        return asked && *asked;
    }();
    return open;
}

}  // namespace

void Runtime::markStartup(std::string_view step) {
    if (!startupMarksOpen()) return;
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    char times[64];
    std::snprintf(times, sizeof times, " at %.6f s, cpu %.6f s", now, cpu);
    std::string line = "start-up: ";
    line += step;
    line += times;
    Log::engine(line);
}

void Runtime::markFirstFrameSwapped() {
    if (!startupMarksOpen()) return;
    markStartup("first frame swapped");
    // The flag never reopens, so a second run in the same process prints no marks.
    startupMarksOpen() = false;
}

bool Runtime::hasPlatform() { return state().platform != nullptr; }

Platform& Runtime::platform() {
    // Also throws after endPlatform, which leaves the pointer null.
    if (!state().platform) throw std::logic_error("the engine has not started");
    return *state().platform;
}

const EngineConfig& Runtime::config() { return state().config; }

void Runtime::postToMainThread(std::function<void()> fn) {
    RuntimeState& rt = state();
    std::lock_guard<std::mutex> lock(rt.postedMutex);
    rt.posted.push_back(std::move(fn));
}

void Runtime::runPosted() {
    RuntimeState& rt = state();
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. A running function may therefore post again without
        // deadlocking, and its work waits for the next call: if the first of two functions posts a
        // third, this call still runs two.
        std::lock_guard<std::mutex> lock(rt.postedMutex);
        batch.swap(rt.posted);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

void Runtime::requestExit(int exitCode) {
    RuntimeState& rt = state();
    // requestExit(3) followed by requestExit(0) leaves the code at 3.
    if (rt.quit) return;
    rt.quit = true;
    rt.exitCode = exitCode;
}

bool Runtime::quitRequested() { return state().quit; }
int Runtime::exitCode() { return state().exitCode; }

void Runtime::begin(const EngineConfig& config, std::unique_ptr<Platform> platform) {
    RuntimeState& rt = state();
    rt.config = config;
    rt.quit = false;
    rt.exitCode = 0;
    rt.platform = std::move(platform);
}

void Runtime::dropPosted() {
    RuntimeState& rt = state();
    std::lock_guard<std::mutex> lock(rt.postedMutex);
    rt.posted.clear();
}

void Runtime::endPlatform() {
    RuntimeState& rt = state();
    // The platform is destroyed while the run's settings are still in place.
    rt.platform.reset();
    // A stopped engine keeps none of its run's settings: a later run, or code
    // that reads files with no engine running, starts from the defaults (no
    // working folder of a run that is over).
    rt.config = EngineConfig();
}
