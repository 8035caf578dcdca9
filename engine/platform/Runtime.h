#pragma once
// What the layers below app/ may ask of the running program: the platform,
// the configuration, work posted to the main thread and the exit request.
// app/Engine fills it when it starts and empties it when it stops; every
// other layer only reads it.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/EngineConfig.h"

class Platform;

class Runtime {
public:
    static bool hasPlatform();
    // Throws std::logic_error before the engine has started.
    static Platform& platform();
    static const EngineConfig& config();

    // Thread-safe: fn runs on the main thread at the start of the next frame.
    static void postToMainThread(std::function<void()> fn);
    static void runPosted();

    // Ends the loop after the current step with this exit code (the first request wins).
    static void requestExit(int exitCode);
    static bool quitRequested();
    static int exitCode();

    // With ASHENMOOR_STARTUP_TIMES set, each step up to the first swapped
    // frame prints a line "[engine] start-up: STEP at T s, cpu C s": T on the
    // monotonic clock (std::chrono::steady_clock), C the process's CPU time so
    // far. The start-up benchmark reads them; without the variable a mark
    // costs one test of a flag.
    static void markStartup(std::string_view step);
    // The last mark: the first frame has been handed to the display.
    static void markFirstFrameSwapped();

    // For app/ only: the start and the end of a run.
    static void begin(const EngineConfig& config, std::unique_ptr<Platform> platform);
    static void dropPosted();
    // The platform goes, and the run's settings with it.
    static void endPlatform();
};
