// Gamepad ids, digital stick readings, and the mouse's buttons, wheel and
// camera mapping.
#include <gtest/gtest.h>

#include <memory>

#include "InputSupport.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/FlxGamepad.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/input/actions/FlxActionDigital.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

using ID = FlxGamepadInputID;

// Feeds device events to the headless game and checks what the input classes report after the next
// step. Events sent through the driver between two steps are handled together in the following
// one. Readings that last a single step, such as justPressed, are sampled by onUpdate inside the
// state's update, and the collected lists are compared afterwards. The fixture has already run one
// frame, and onUpdate stays empty unless a test sets it. The camera tests place the pointer first
// and then compare positions or overlaps worked out by hand.
class Devices : public ProbeStateTest {};

TEST_F(Devices, GamepadsTakeTheLowestFreeId) {
    driver->gamepadConnect(100);
    driver->gamepadConnect(200);
    driver->step();
    EXPECT_EQ(FlxG::gamepads->numActiveGamepads(), 2);
    // Device 100 held id 0. Its going leaves a gap, and the other pad keeps id 1 instead of moving
    // down.
    driver->gamepadDisconnect(100);
    driver->step();
    EXPECT_EQ(FlxG::gamepads->getByID(0), nullptr);
    EXPECT_EQ(FlxG::gamepads->firstActive()->id, 1);
    // The newcomer fills the gap at id 0, although id 1 is still in use.
    driver->gamepadConnect(300);
    driver->step();
    ASSERT_TRUE(FlxG::gamepads->getByID(0));
    EXPECT_EQ(FlxG::gamepads->getActiveGamepads().size(), 2u);
    driver->gamepadButton(300, ID::START, true);
    driver->step();
    // The last active pad is the one with the latest input, here device 300 under id 0, not the
    // one with the highest id.
    EXPECT_EQ(FlxG::gamepads->lastActive()->id, 0);
    EXPECT_TRUE(FlxG::gamepads->anyButton());
}

TEST_F(Devices, StickDigitalReadingsAndDeadZone) {
    driver->gamepadConnect(7);
    driver->step();
    Ref<FlxGamepad> pad = FlxG::gamepads->getByID(0);
    ASSERT_TRUE(pad);
    std::vector<bool> justRight;
    onUpdate = [&] { justRight.push_back(pad->justPressed(ID::LEFT_STICK_DIGITAL_RIGHT)); };
    // The digital direction is a threshold on the axis: 0.4 stays below it, 0.8 crosses it and
    // gives the one press, 0.9 merely holds it.
    driver->gamepadAxis(7, GamepadAxis::LEFT_X, 0.4);  // not far enough
    driver->step();
    driver->gamepadAxis(7, GamepadAxis::LEFT_X, 0.8);
    driver->step();
    driver->gamepadAxis(7, GamepadAxis::LEFT_X, 0.9);  // still beyond: no new press
    driver->step();
    EXPECT_EQ(justRight, (std::vector<bool>{false, true, false}));
    // Outside the dead zone the axis value comes through unscaled.
    EXPECT_DOUBLE_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0.9);
    driver->gamepadAxis(7, GamepadAxis::LEFT_X, 0.1);
    // Negative Y is up, so -0.7 presses the digital up direction.
    driver->gamepadAxis(7, GamepadAxis::RIGHT_Y, -0.7);
    driver->step();
    EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0.0) << "inside the dead zone";
    EXPECT_FALSE(pad->pressed(ID::LEFT_STICK_DIGITAL_RIGHT));
    EXPECT_TRUE(pad->pressed(ID::RIGHT_STICK_DIGITAL_UP));
}

TEST_F(Devices, GamepadActionInputAsksItsPad) {
    driver->gamepadConnect(1);
    driver->gamepadConnect(2);
    driver->step();
    auto onSecond = makeRef<FlxActionDigital>("accept");
    // The last argument is a pad id, not a device number: device 1 was given id 0 and device 2 id
    // 1, so only device 2 can fire this action.
    onSecond->addGamepad(ID::A, FlxInputState::JUST_PRESSED, 1);
    bool fired = false;
    onUpdate = [&] { fired = onSecond->check(); };
    driver->gamepadButton(1, ID::A, true);  // pad 0
    driver->step();
    EXPECT_FALSE(fired);
    driver->gamepadButton(2, ID::A, true);  // pad 1
    driver->step();
    EXPECT_TRUE(fired);
}

TEST_F(Devices, MouseButtonsWheelAndMovement) {
    std::vector<int> wheels;
    std::vector<bool> clicked;
    std::vector<bool> moved;
    onUpdate = [&] {
        wheels.push_back(FlxG::mouse->wheel);
        clicked.push_back(FlxG::mouse->justPressed());
        moved.push_back(FlxG::mouse->justMoved);
    };
    // Wheel turns within one step add up (1 + 2 = 3), and the next step starts again from 0.
    driver->wheel(1);
    driver->wheel(2);
    driver->mouseButton(0, true);
    driver->mouseMove(100, 50);
    driver->step();
    driver->step();
    EXPECT_EQ(wheels, (std::vector<int>{3, 0}));
    EXPECT_EQ(clicked, (std::vector<bool>{true, false}));
    EXPECT_EQ(moved, (std::vector<bool>{true, false}));
    EXPECT_TRUE(FlxG::mouse->pressed());
    EXPECT_NEAR(FlxG::mouse->screenX, 100, 1e-9);
    // Losing focus lets go of the held button, though no release event was sent.
    driver->focus(false);
    driver->step();
    EXPECT_FALSE(FlxG::mouse->pressed());
}

// A press and release that both arrive between two steps (a quick click, a
// tap of a pad button) shows as pressed for one step and released in the next.
TEST_F(Devices, TapsShorterThanAStepAreSeen) {
    driver->gamepadConnect(0);
    driver->step();
    std::vector<std::pair<bool, bool>> mouse, pad;
    onUpdate = [&] {
        mouse.push_back({FlxG::mouse->justPressed(), FlxG::mouse->justReleased()});
        // Looked up in every update and tested before use, since getByID gives null for an id
        // without a pad.
        Ref<FlxGamepad> gamepad = FlxG::gamepads->getByID(0);
        pad.push_back({gamepad && gamepad->justPressed(ID::A), gamepad && gamepad->justReleased(ID::A)});
    };
    driver->mouseButton(0, true);
    driver->mouseButton(0, false);
    driver->gamepadButton(0, ID::A, true);
    driver->gamepadButton(0, ID::A, false);
    // Three steps show the whole course of the tap: pressed, released, then neither.
    driver->step(3);
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}, {false, false}};
    EXPECT_EQ(mouse, expected);
    EXPECT_EQ(pad, expected);
    // Down, up and down again before a step: one press that is still held.
    driver->mouseButton(0, true);
    driver->mouseButton(0, false);
    driver->mouseButton(0, true);
    driver->step(2);
    EXPECT_TRUE(FlxG::mouse->pressed());
}

TEST_F(Devices, ScreenAndWorldPositionPerCamera) {
    driver->mouseMove(740, 360);
    driver->step();
    FlxMouse::CameraView hud;
    hud.width = 1280;
    hud.height = 720;
    hud.zoom = 2;  // zoomed about its centre (640, 360)
    hud.scrollX = 10;
    hud.scrollY = -5;
    auto screen = FlxG::mouse->getScreenPosition(hud);
    // Zoom 2 halves the distance from the centre: 640 + (740 - 640) / 2 = 690. The pointer's y is
    // on the centre line, so 360 stays.
    EXPECT_DOUBLE_EQ(screen->x, 690);
    EXPECT_DOUBLE_EQ(screen->y, 360);
    auto world = FlxG::mouse->getWorldPosition(hud);
    // World position is the screen position plus scroll: 690 + 10 = 700 and 360 - 5 = 355.
    EXPECT_DOUBLE_EQ(world->x, 700);
    EXPECT_DOUBLE_EQ(world->y, 355);

    // The same through a camera object, and x/y follow FlxG.camera.
    auto camera = makeRef<FlxCamera>(0, 0, 1280, 720, 2);
    camera->scroll->set(10, -5);
    FlxG::camera = camera;
    driver->step(1, 0);
    EXPECT_DOUBLE_EQ(FlxG::mouse->getWorldPosition(camera)->x, 700);
    FlxG::mouse->refreshWorldPosition();
    EXPECT_DOUBLE_EQ(FlxG::mouse->x, 700);
    EXPECT_DOUBLE_EQ(FlxG::mouse->y, 355);
}

TEST_F(Devices, OverlapsObjectsAndGroupMembersPerCamera) {
    auto camera = makeRef<FlxCamera>(0, 0, 1280, 720, 1);
    camera->scroll->set(100, 0);
    auto world = makeRef<FlxObject>(150, 0, 100, 100);  // scrolls with the camera
    auto hud = makeRef<FlxObject>(50, 0, 20, 100);
    hud->scrollFactor->set(0, 0);                          // fixed on screen
    auto group = makeRef<FlxGroup>();
    // Large enough to cover each pointer position used here, so the group check at 75 would
    // wrongly succeed if members that do not exist were counted.
    auto hidden = makeRef<FlxObject>(0, 0, 2000, 2000);
    hidden->exists = false;
    group->add(hidden);
    group->add(hud);
    driver->mouseMove(60, 10);
    driver->step();
    EXPECT_TRUE(FlxG::mouse->overlaps(world, camera)) << "60 + scroll 100 lies in 150..250";
    // With scroll factor 0 the camera's scroll is left out: the pointer's 60 is compared with
    // 50..70. Adding the scroll would give 160 and miss.
    EXPECT_TRUE(FlxG::mouse->overlaps(hud, camera));
    EXPECT_TRUE(FlxG::mouse->overlaps(group, camera));
    driver->mouseMove(75, 10);
    driver->step();
    EXPECT_FALSE(FlxG::mouse->overlaps(group, camera)) << "the right edge is outside; hidden members never count";
    // Screen 150 plus scroll 100 is exactly 250, the object's right edge (150 + 100). The range
    // includes its left end but not its right.
    driver->mouseMove(250 - 100, 10);
    driver->step();
    EXPECT_FALSE(FlxG::mouse->overlaps(world, camera)) << "x + width is outside";
}

TEST_F(Devices, CursorVisibilityReachesThePlatform) {
    FlxG::mouse->visible = false;
    driver->step();
    EXPECT_FALSE(driver->platform().cursorVisible());
    FlxG::mouse->visible = true;
    driver->step();
    EXPECT_TRUE(driver->platform().cursorVisible());
}

}  // namespace
