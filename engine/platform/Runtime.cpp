#include "platform/Runtime.h"

#include <mutex>
#include <stdexcept>
#include <vector>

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

}  // namespace

bool Runtime::hasPlatform() { return state().platform != nullptr; }

Platform& Runtime::platform() {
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
        std::lock_guard<std::mutex> lock(rt.postedMutex);
        batch.swap(rt.posted);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

void Runtime::requestExit(int exitCode) {
    RuntimeState& rt = state();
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
    rt.platform.reset();
    // A stopped engine keeps none of its run's settings: a later run, or code
    // that reads files with no engine running, starts from the defaults (no
    // working folder of a run that is over).
    rt.config = EngineConfig();
}
