#pragma once
// Runs the engine headless for tests: a virtual clock, whole loop iterations
// on demand and input injected as if it came from the operating system.
#include <string>

#include "core/Ref.h"
#include "flixel/FlxGame.h"
#include "platform/EngineConfig.h"

class HeadlessPlatform;

class TestDriver {
public:
    // Starts the engine headless and builds a 1280x720 game whose first
    // state comes from initialState (created in the first step).
    explicit TestDriver(FlxGame::StateFactory initialState = nullptr, EngineConfig config = defaultConfig());
    // Starts the engine headless without a game (the caller builds its own root).
    explicit TestDriver(EngineConfig config, bool withoutGame);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    static EngineConfig defaultConfig();

    // Runs whole loop iterations, each paying exactly frameSeconds of real time.
    void step(int frames = 1, double frameSeconds = 1.0 / 60.0);

    void keyDown(int code, bool repeat = false);
    void keyUp(int code);
    void text(const std::string& utf8);
    void mouseMove(double gameX, double gameY);
    void mouseButton(int button, bool down);
    void wheel(int steps);
    void gamepadConnect(int id);
    void gamepadDisconnect(int id);
    void gamepadButton(int id, int inputId, bool down);
    void gamepadAxis(int id, int axis, double value);
    void focus(bool focused);
    void resize(int width, int height);
    void quit();

    HeadlessPlatform& platform();
    FlxGame& game() { return *game_; }
    const Ref<FlxGame>& gameRef() const { return game_; }

private:
    Ref<FlxGame> game_;
};
