#pragma once
// What the layers below app/ may ask of the running program: the platform,
// the configuration, work posted to the main thread and the exit request.
// app/Engine fills it when it starts and empties it when it stops; every
// other layer only reads it.
#include <functional>
#include <memory>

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

    // For app/ only: the start and the end of a run.
    static void begin(const EngineConfig& config, std::unique_ptr<Platform> platform);
    static void dropPosted();
    // The platform goes, and the run's settings with it.
    static void endPlatform();
};
