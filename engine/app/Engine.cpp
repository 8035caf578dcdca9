#include "app/Engine.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "app/Application.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "openfl/Stage.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Renderer.h"

namespace {

struct EngineRuntime {
    std::unique_ptr<Platform> platform;
    EngineConfig config;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    bool quit = false;
    int exitCode = 0;
};

EngineRuntime& runtime() {
    static EngineRuntime instance;
    return instance;
}

void reportFatal(const std::string& text) {
    Log::trace(text);
    EngineRuntime& rt = runtime();
    if (rt.platform) {
        rt.platform->showMessageBox("Error", text);
    } else if (rt.config.headless) {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
    } else {
        std::fprintf(stderr, "Error: %s\n", text.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
    }
}

}  // namespace

std::string Engine::describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "null";
    } catch (...) {
    }
    return "null";
}

int Engine::runGuarded(const std::function<int()>& body) {
    try {
        return body ? body() : 0;
    } catch (...) {
        reportFatal(describe(std::current_exception()));
    }
    // Nothing is saved on this path; the platform goes down with the process.
    try {
        stop();
    } catch (...) {
    }
    return -1;
}

void Engine::start(const EngineConfig& config) {
    std::unique_ptr<Platform> platform;
    if (config.headless)
        platform = std::make_unique<HeadlessPlatform>(config.stageWidth, config.stageHeight,
                                                      config.render == EngineConfig::Render::Offscreen);
    else
        platform = std::make_unique<SdlPlatform>();
    start(config, std::move(platform));
}

void Engine::start(const EngineConfig& config, std::unique_ptr<Platform> platform) {
    EngineRuntime& rt = runtime();
    rt.config = config;
    rt.quit = false;
    rt.exitCode = 0;
    rt.platform = std::move(platform);

    WindowAttributes window;
    window.title = Application::meta.has("name") ? Application::meta.get("name") : Application::meta.get("file");
    window.width = config.stageWidth;
    window.height = config.stageHeight;
    rt.platform->openWindow(window);

    Lib::stage = makeRef<Stage>();
    Lib::stage->stageWidth = rt.platform->windowWidth();
    Lib::stage->stageHeight = rt.platform->windowHeight();
    Lib::current = makeRef<Sprite>();
    Lib::stage->addChild(Lib::current);
    FlxG::stage = Lib::stage;
    FlxG::initServices();
}

void Engine::stop() {
    EngineRuntime& rt = runtime();
    if (Ref<FlxState> state = FlxG::state) state->destroy();
    FlxG::resetGlobals();
    Lib::current = nullptr;
    Lib::stage = nullptr;
    {
        std::lock_guard<std::mutex> lock(rt.postedMutex);
        rt.posted.clear();
    }
    // GL objects go before the context that owns them.
    Renderer::shutdown();
    rt.platform.reset();
}

bool Engine::hasPlatform() { return runtime().platform != nullptr; }

Platform& Engine::platform() {
    if (!runtime().platform) throw std::logic_error("the engine has not started");
    return *runtime().platform;
}

const EngineConfig& Engine::config() { return runtime().config; }

void Engine::postToMainThread(std::function<void()> fn) {
    EngineRuntime& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.postedMutex);
    rt.posted.push_back(std::move(fn));
}

void Engine::runPosted() {
    EngineRuntime& rt = runtime();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(rt.postedMutex);
        batch.swap(rt.posted);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

void Engine::requestExit(int exitCode) {
    EngineRuntime& rt = runtime();
    if (rt.quit) return;
    rt.quit = true;
    rt.exitCode = exitCode;
}

bool Engine::quitRequested() { return runtime().quit; }
int Engine::exitCode() { return runtime().exitCode; }

int Engine::runLoop() {
    EngineRuntime& rt = runtime();
    Platform& platform = *rt.platform;

    const bool headless = platform.headless();
    int framesLeft = rt.config.frames;
    double previous = platform.now();
    while (!rt.quit && FlxG::game) {
        // --frames N ends the run after N frames, in a window too.
        if (framesLeft == 0) break;
        if (framesLeft > 0) --framesLeft;
        double interval = FlxG::game->frameInterval();
        platform.sleepUntil(previous + interval);
        double now = platform.now();
        double frameTime = now - previous;
        previous = now;
        FlxG::game->frame(headless ? interval : frameTime);
    }
    shutdown();
    return rt.exitCode;
}

void Engine::shutdown() {
    EngineRuntime& rt = runtime();
    Application::onExit.dispatch(rt.exitCode);
    stop();
}
