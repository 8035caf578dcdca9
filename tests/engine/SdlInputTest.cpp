// SDL events through the SDL backend's translation into the engine's input:
// the layout-aware key table, mouse buttons and a virtual game controller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/input/FlxGamepad.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlPlatform.h"
#include "test/TestDriver.h"

namespace {

// SDL input is checked at two levels: the key table on its own, row by row, and whole events
// through a running SDL backend. In the second case events enter SDL's queue,
// SdlPlatform::pollEvents turns them into PlatformEvent values, and deliver() injects those into a
// separate TestDriver whose next step updates FlxG. The translating backend and the game under
// test are thus two objects, joined only by the test. The mouse test polls the backend itself, so
// it can look at the translated events and pass on just one.
struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int code;
};

class SdlKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyTable, MapsSymbolToFlxKey) {
    EXPECT_EQ(SdlKeyMap::toKeyCode(GetParam().sym, GetParam().scancode), GetParam().code);
}

// Gives a row no usable key position, so its result has to come from the symbol alone.
constexpr SDL_Scancode ANYWHERE = SDL_SCANCODE_UNKNOWN;

// Letters map to their upper-case ASCII codes, so SDLK_a, which is 97, gives 65. Left and right
// modifiers share one code, and so do the two Enter keys. Rows are named by index, such as "key0",
// because GoogleTest allows only letters, digits and underscores in names.
INSTANTIATE_TEST_SUITE_P(
    Table, SdlKeyTable,
    ::testing::Values(
        KeyCase{SDLK_a, ANYWHERE, 65}, KeyCase{SDLK_z, ANYWHERE, 90}, KeyCase{SDLK_0, ANYWHERE, 48},
        KeyCase{SDLK_9, ANYWHERE, 57}, KeyCase{SDLK_F1, ANYWHERE, 112}, KeyCase{SDLK_F12, ANYWHERE, 123},
        KeyCase{SDLK_KP_0, ANYWHERE, 96}, KeyCase{SDLK_KP_1, ANYWHERE, 97}, KeyCase{SDLK_KP_9, ANYWHERE, 105},
        KeyCase{SDLK_KP_MULTIPLY, ANYWHERE, 106}, KeyCase{SDLK_KP_PLUS, ANYWHERE, 107},
        KeyCase{SDLK_KP_MINUS, ANYWHERE, 109}, KeyCase{SDLK_KP_PERIOD, ANYWHERE, 110},
        KeyCase{SDLK_KP_DIVIDE, ANYWHERE, 111}, KeyCase{SDLK_BACKSPACE, ANYWHERE, 8},
        KeyCase{SDLK_TAB, ANYWHERE, 9}, KeyCase{SDLK_RETURN, ANYWHERE, 13}, KeyCase{SDLK_KP_ENTER, ANYWHERE, 13},
        KeyCase{SDLK_LSHIFT, ANYWHERE, 16}, KeyCase{SDLK_RSHIFT, ANYWHERE, 16},
        KeyCase{SDLK_LCTRL, ANYWHERE, 17}, KeyCase{SDLK_RCTRL, ANYWHERE, 17}, KeyCase{SDLK_LALT, ANYWHERE, 18},
        KeyCase{SDLK_RALT, ANYWHERE, 18}, KeyCase{SDLK_CAPSLOCK, ANYWHERE, 20},
        KeyCase{SDLK_ESCAPE, ANYWHERE, 27}, KeyCase{SDLK_SPACE, ANYWHERE, 32}, KeyCase{SDLK_PAGEUP, ANYWHERE, 33},
        KeyCase{SDLK_PAGEDOWN, ANYWHERE, 34}, KeyCase{SDLK_END, ANYWHERE, 35}, KeyCase{SDLK_HOME, ANYWHERE, 36},
        KeyCase{SDLK_LEFT, ANYWHERE, 37}, KeyCase{SDLK_UP, ANYWHERE, 38}, KeyCase{SDLK_RIGHT, ANYWHERE, 39},
        KeyCase{SDLK_DOWN, ANYWHERE, 40}, KeyCase{SDLK_INSERT, ANYWHERE, 45}, KeyCase{SDLK_DELETE, ANYWHERE, 46},
        KeyCase{SDLK_SEMICOLON, ANYWHERE, 186}, KeyCase{SDLK_EQUALS, ANYWHERE, 187},
        KeyCase{SDLK_COMMA, ANYWHERE, 188}, KeyCase{SDLK_MINUS, ANYWHERE, 189},
        KeyCase{SDLK_PERIOD, ANYWHERE, 190}, KeyCase{SDLK_SLASH, ANYWHERE, 191},
        KeyCase{SDLK_BACKQUOTE, ANYWHERE, 192}, KeyCase{SDLK_LEFTBRACKET, ANYWHERE, 219},
        KeyCase{SDLK_BACKSLASH, ANYWHERE, 220}, KeyCase{SDLK_RIGHTBRACKET, ANYWHERE, 221},
        KeyCase{SDLK_QUOTE, ANYWHERE, 222}, KeyCase{SDLK_PRINTSCREEN, ANYWHERE, 301},
        // Layout-aware: the symbol wins over the position (AZERTY "a" on the Q key).
        KeyCase{SDLK_a, SDL_SCANCODE_Q, 65},
        // A non-Latin letter falls back to the key's position.
        KeyCase{0x0444, SDL_SCANCODE_A, 65},
        // Keys without a code.
        KeyCase{SDLK_F13, ANYWHERE, -1}, KeyCase{SDLK_NUMLOCKCLEAR, ANYWHERE, -1},
        KeyCase{SDLK_LGUI, ANYWHERE, -1}, KeyCase{SDLK_PAUSE, ANYWHERE, -1}),
    [](const auto& info) { return "key" + std::to_string(info.index); });

// A real SDL backend (offscreen video, dummy audio) whose translated events
// are fed to a headless game.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<TestDriver>();
        driver->step();
        sdl = std::make_unique<SdlPlatform>();
        sdl->startGameControllers();
        // Start-up can queue events of its own. They are dropped after the controllers have
        // started, so that a test counts only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        sdl.reset();
        driver.reset();
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. SDL copies the event, so the local one may go out of scope. A failed
    // assertion here leaves only this helper, not the calling test.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void pushKey(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        // The scancode is looked up from the symbol, so the two agree under the current layout.
        // The state below follows the type, and any type other than SDL_KEYDOWN counts as
        // released.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // Translates what SDL has queued and runs one game step with it.
    std::vector<PlatformEvent> deliver() {
        std::vector<PlatformEvent> events;
        sdl->pollEvents(events);
        // Events are injected in the order SDL gave them, all before a single step, so a press and
        // release polled together fall into the same step.
        for (const auto& e : events) driver->platform().inject(e);
        driver->step();
        return events;
    }

    std::unique_ptr<TestDriver> driver;
    std::unique_ptr<SdlPlatform> sdl;
};

TEST_F(SdlEvents, KeyEventsDriveTheKeyboard) {
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pushKey(SDL_KEYDOWN, SDLK_F13);  // no engine code: no event at all
    auto events = deliver();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(FlxG::keys->pressed(FlxKey::LEFT));
    // A repeat is passed on with its flag set rather than dropped, and the key stays held through
    // it.
    pushKey(SDL_KEYDOWN, SDLK_LEFT, true);
    auto repeat = deliver();
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_TRUE(repeat[0].repeat);
    EXPECT_TRUE(FlxG::keys->pressed(FlxKey::LEFT));
    pushKey(SDL_KEYUP, SDLK_LEFT);
    deliver();
    EXPECT_FALSE(FlxG::keys->pressed(FlxKey::LEFT));
}

TEST_F(SdlEvents, MouseButtonsAndWheel) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    push(down);
    SDL_Event side = down;
    side.button.button = SDL_BUTTON_X1;  // side buttons mean nothing to the engine
    push(side);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(wheel);
    // This polls by hand instead of calling deliver(), so no game step runs between handing over
    // the button and asking whether it was just pressed.
    std::vector<PlatformEvent> events;
    sdl->pollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    // SDL numbers the right button 3 and the engine numbers it 2. Of the three events pushed, the
    // side button leaves no trace, so the wheel comes next at index 1.
    EXPECT_EQ(events[0].button, 2);
    EXPECT_EQ(events[1].wheel, -1) << "flipped scrolling still reports away = positive";
    FlxG::mouse->handleButton(events[0].button, events[0].down);
    EXPECT_TRUE(FlxG::mouse->justPressedRight());
    // Without a suffix, pressed() must not answer for the right button.
    EXPECT_FALSE(FlxG::mouse->pressed());
}

TEST_F(SdlEvents, VirtualControllerButtonsAndSticks) {
    // Attaches a software controller with the full set of axes and buttons and no hats. The result
    // is a device index, or negative where SDL cannot provide one, in which case the test is
    // skipped.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joystick support: " << SDL_GetError();
    // This delivery carries the attachment itself; until it has run, the manager has no gamepad to
    // find.
    deliver();
    ASSERT_EQ(FlxG::gamepads->numActiveGamepads(), 1);
    // The reference is held across the detach below, so the pad can still be asked whether it is
    // connected after the manager has dropped it.
    Ref<FlxGamepad> pad = FlxG::gamepads->getByID(0);
    ASSERT_TRUE(pad);
    // SDL finds a joystick by instance id only once it is open, so this lookup has to follow the
    // delivery that opened it. The device index is a different number and is needed again for the
    // detach.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // Axis values run from -32768 to 32767, with up negative. -30000 comes to about -0.92, which
    // is beyond the -0.9 checked below and far enough to count as a digital push upwards.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    deliver();
    EXPECT_TRUE(pad->pressed(FlxGamepadInputID::A));
    EXPECT_TRUE(pad->pressed(FlxGamepadInputID::LEFT_STICK_DIGITAL_UP));
    EXPECT_LT(pad->getYAxis(FlxGamepadInputID::LEFT_ANALOG_STICK), -0.9);
    EXPECT_EQ(FlxG::gamepads->lastActive(), pad);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    deliver();
    EXPECT_FALSE(pad->pressed(FlxGamepadInputID::A));

    SDL_JoystickDetachVirtual(index);
    deliver();
    EXPECT_EQ(FlxG::gamepads->numActiveGamepads(), 0);
    EXPECT_FALSE(pad->connected);
}

}  // namespace
