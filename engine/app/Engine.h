#pragma once
// The program's frame: the last line of defence, platform start and stop, the
// paced frame loop and work posted from other threads.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/EngineConfig.h"

class Platform;

// No screen to show the window on (the video driver in use shows none) and
// no --headless: the program says so in one line and exits with status 1.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Engine {
public:
    // Runs body inside one guard: an escaping exception is traced, shown in a
    // box captioned "Error" (recorded and written to stderr when headless) and
    // turned into the exit code -1.
    static int runGuarded(const std::function<int()>& body);
    // The text of a caught value: what(), or "null" for anything else.
    static std::string describe(std::exception_ptr error);

    // Starts the platform for config: the window (or the headless double),
    // the GL context when rendering, the stage and the display root.
    static void start(const EngineConfig& config);
    // Starts with a platform the caller built (tests).
    static void start(const EngineConfig& config, std::unique_ptr<Platform> platform);
    // Ends everything start() began and drops the engine's globals.
    static void stop();

    static bool hasPlatform();
    static Platform& platform();
    static const EngineConfig& config();

    // Thread-safe: fn runs on the main thread at the start of the next frame.
    static void postToMainThread(std::function<void()> fn);
    static void runPosted();

    // Ends the loop after the current step with this exit code.
    static void requestExit(int exitCode);
    static bool quitRequested();
    static int exitCode();

    // Paces frames of FlxG.game until an exit is requested (or until the
    // configured number of frames ran, with or without a window), then runs the exit
    // sequence. Returns the exit code.
    static int runLoop();
    // Exit listeners, then the current state is destroyed and the platform stopped.
    static void shutdown();
};
