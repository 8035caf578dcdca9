/*
 * Stands in for the operating system and the main loop in tests. A constructor starts the engine
 * in headless mode, the input methods each wrap their arguments in one PlatformEvent and inject it
 * into the headless platform, and step moves the virtual clock and runs frames on the current
 * game. The engine is reached through static state, so a driver's lifetime brackets the engine's:
 * started in the constructor, stopped in the destructor.
 */
#include "test/TestDriver.h"

#include <memory>

#include "app/Engine.h"
#include "flixel/FlxG.h"
#include "openfl/Stage.h"
#include "platform/headless/HeadlessPlatform.h"

EngineConfig TestDriver::defaultConfig() {
    EngineConfig config;
    config.headless = true;
    config.audio = EngineConfig::Audio::Null;
    config.hasSeed = true;
    return config;
}

TestDriver::TestDriver(FlxGame::StateFactory initialState, EngineConfig config) {
    // Forced even on a caller's own config, because platform() casts to HeadlessPlatform
    // unchecked. Audio and seed settings are left as the caller gave them.
    config.headless = true;
    Engine::start(config);
    game_ = makeRef<FlxGame>(config.stageWidth, config.stageHeight, std::move(initialState));
    // Needs the engine started above. The display list and game_ now both refer to the game.
    Lib::current->addChild(game_);
}

// The flag's value is ignored; it only selects this overload. game_ is not set here, so game()
// must not be called on such a driver.
TestDriver::TestDriver(EngineConfig config, bool withoutGame) {
    (void)withoutGame;
    config.headless = true;
    Engine::start(config);
}

TestDriver::~TestDriver() {
    // The driver lets go of its game while the engine is still running.
    game_ = nullptr;
    Engine::stop();
}

HeadlessPlatform& TestDriver::platform() { return static_cast<HeadlessPlatform&>(Engine::platform()); }

void TestDriver::step(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the frame already sees the new time. Without a game only the
        // clock advances, and a frames count of zero or less does nothing.
        platform().advanceClock(frameSeconds);
        if (FlxG::game) FlxG::game->frame(frameSeconds);
    }
}

namespace {
PlatformEvent event(PlatformEvent::Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}
}  // namespace

void TestDriver::keyDown(int code, bool repeat) {
    PlatformEvent e = event(PlatformEvent::Type::KeyDown);
    e.key = code;
    e.repeat = repeat;
    platform().inject(e);
}

void TestDriver::keyUp(int code) {
    PlatformEvent e = event(PlatformEvent::Type::KeyUp);
    e.key = code;
    platform().inject(e);
}

void TestDriver::text(const std::string& utf8) {
    PlatformEvent e = event(PlatformEvent::Type::TextInput);
    e.text = utf8;
    platform().inject(e);
}

void TestDriver::mouseMove(double gameX, double gameY) {
    // Injected in game pixels: turn them into window pixels through the view.
    PlatformEvent e = event(PlatformEvent::Type::MouseMove);
    // With a scale of 1.5 and a viewX of 40, game x 100 becomes window x 190. Without a game the
    // coordinates pass through unchanged.
    double scale = FlxG::game ? FlxG::game->viewScale() : 1;
    e.x = gameX * scale + (FlxG::game ? FlxG::game->viewX() : 0);
    e.y = gameY * scale + (FlxG::game ? FlxG::game->viewY() : 0);
    platform().inject(e);
}

void TestDriver::mouseButton(int button, bool down) {
    PlatformEvent e = event(PlatformEvent::Type::MouseButton);
    e.button = button;
    e.down = down;
    platform().inject(e);
}

void TestDriver::wheel(int steps) {
    PlatformEvent e = event(PlatformEvent::Type::MouseWheel);
    e.wheel = steps;
    platform().inject(e);
}

void TestDriver::gamepadConnect(int id) {
    PlatformEvent e = event(PlatformEvent::Type::GamepadAdded);
    e.gamepadId = id;
    platform().inject(e);
}

void TestDriver::gamepadDisconnect(int id) {
    PlatformEvent e = event(PlatformEvent::Type::GamepadRemoved);
    e.gamepadId = id;
    platform().inject(e);
}

void TestDriver::gamepadButton(int id, int inputId, bool down) {
    PlatformEvent e = event(PlatformEvent::Type::GamepadButton);
    e.gamepadId = id;
    // Shares the button field with mouseButton; the event type tells the two apart.
    e.button = inputId;
    e.down = down;
    platform().inject(e);
}

void TestDriver::gamepadAxis(int id, int axis, double value) {
    PlatformEvent e = event(PlatformEvent::Type::GamepadAxis);
    e.gamepadId = id;
    e.axis = axis;
    e.axisValue = value;
    platform().inject(e);
}

void TestDriver::focus(bool focused) {
    platform().inject(event(focused ? PlatformEvent::Type::FocusGained : PlatformEvent::Type::FocusLost));
}

void TestDriver::resize(int width, int height) {
    PlatformEvent e = event(PlatformEvent::Type::Resize);
    e.width = width;
    e.height = height;
    platform().inject(e);
}

void TestDriver::quit() { platform().inject(event(PlatformEvent::Type::Quit)); }
