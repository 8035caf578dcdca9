#include "app/Engine.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "app/Application.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "openfl/Stage.h"
#include "openfl/net/FileReference.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Renderer.h"

namespace {

void reportFatal(const std::string& text) {
    Log::trace(text);
    if (Runtime::hasPlatform()) {
        Runtime::platform().showMessageBox("Error", text);
    } else if (Runtime::config().headless) {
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
    } catch (const NoDisplayError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        try {
            stop();
        } catch (...) {
        }
        return 1;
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
    // SDL falls back to a driver without a screen when none is reachable:
    // a game running unseen for minutes helps no one.
    if (!config.headless && !SdlPlatform::showsWindows(SdlPlatform::videoDriver()))
        throw NoDisplayError("No display to show the game on (video driver \"" + SdlPlatform::videoDriver() +
                             "\"): set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
    start(config, std::move(platform));
}

void Engine::start(const EngineConfig& config, std::unique_ptr<Platform> platform) {
    Runtime::begin(config, std::move(platform));
    Platform& running = Runtime::platform();

    WindowAttributes window;
    window.title = Application::meta.has("name") ? Application::meta.get("name") : Application::meta.get("file");
    window.width = config.stageWidth;
    window.height = config.stageHeight;
    running.openWindow(window);

    Lib::stage = makeRef<Stage>();
    Lib::stage->stageWidth = running.windowWidth();
    Lib::stage->stageHeight = running.windowHeight();
    Lib::current = makeRef<Sprite>();
    Lib::stage->addChild(Lib::current);
    FlxG::stage = Lib::stage;
    FlxG::initServices();
}

void Engine::stop() {
    // A dialog program still running is ended and reaped.
    FileReference::closeDialogs();
    if (Ref<FlxState> state = FlxG::state) state->destroy();
    FlxG::resetGlobals();
    Lib::current = nullptr;
    Lib::stage = nullptr;
    Runtime::dropPosted();
    // GL objects go before the context that owns them.
    Renderer::shutdown();
    Runtime::endPlatform();
}

bool Engine::hasPlatform() { return Runtime::hasPlatform(); }
Platform& Engine::platform() { return Runtime::platform(); }
const EngineConfig& Engine::config() { return Runtime::config(); }

void Engine::postToMainThread(std::function<void()> fn) { Runtime::postToMainThread(std::move(fn)); }
void Engine::runPosted() { Runtime::runPosted(); }

void Engine::requestExit(int exitCode) { Runtime::requestExit(exitCode); }
bool Engine::quitRequested() { return Runtime::quitRequested(); }
int Engine::exitCode() { return Runtime::exitCode(); }

int Engine::runLoop() {
    Platform& platform = Runtime::platform();

    const bool headless = platform.headless();
    int framesLeft = Runtime::config().frames;
    double previous = platform.now();
    bool first = true;
    while (!Runtime::quitRequested() && FlxG::game) {
        // --frames N ends the run after N frames, in a window too.
        if (framesLeft == 0) break;
        if (framesLeft > 0) --framesLeft;
        double interval = FlxG::game->frameInterval();
        // A window's first frame is drawn at once, as one full step: nothing
        // is gained by showing it empty for a frame's time. (A headless
        // clock only moves by these sleeps: its runs keep their timing.)
        const bool drawAtOnce = first && !headless;
        first = false;
        if (!drawAtOnce) platform.sleepUntil(previous + interval);
        double now = platform.now();
        double frameTime = drawAtOnce ? interval : now - previous;
        previous = now;
        FlxG::game->frame(headless ? interval : frameTime);
    }
    shutdown();
    return Runtime::exitCode();
}

void Engine::shutdown() {
    Application::onExit.dispatch(Runtime::exitCode());
    stop();
}
