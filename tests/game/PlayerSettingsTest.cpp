// The players of a run: created once, gamepads bound at every init.
#include <gtest/gtest.h>

#include "ClientPrefs.h"
#include "ControlsFixture.h"
#include "PlayerSettings.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/actions/FlxInputDevice.h"

namespace {

using B = FlxGamepadInputID;

// Counts bindings rather than distinct buttons: the comparison adds 1 for each gamepad input found
// in an action's list, so a pad bound twice is counted twice. The test of a repeated init relies
// on that.
int gamepadInputs(const Controls& controls) {
    int count = 0;
    for (const auto& action : controls.digitalActions)
        for (const auto& in : action->inputs) count += in->device == FlxInputDevice::GAMEPAD;
    return count;
}

// The players are statics and outlive a test, so they are reset on both sides of each one. SetUp
// runs after fx is built and TearDown before it is destroyed, so the players are made and dropped
// while the fixture is alive.
class Players : public ::testing::Test {
protected:
    void SetUp() override { PlayerSettings::reset(); }
    void TearDown() override { PlayerSettings::reset(); }
    void connect(int devices) {
        // Driver devices count from 1 and the slots in gamepadsAdded from 0, so device 1 is
        // expected as slot 0 and device 2 as slot 1.
        for (int d = 1; d <= devices; ++d) fx.driver->gamepadConnect(d);
        fx.driver->step();
    }
    ControlsFixture fx;
};

TEST_F(Players, NoGamepadKeyboardOnly) {
    PlayerSettings::init();
    // An assertion rather than an expectation, because the lines below dereference the player.
    ASSERT_TRUE(PlayerSettings::player1);
    EXPECT_EQ(PlayerSettings::player1->id, 0);
    EXPECT_EQ(PlayerSettings::player1->controls->name, "player0");
    EXPECT_EQ(PlayerSettings::player1->controls->keyboardScheme, KeyboardScheme::Solo);
    EXPECT_FALSE(PlayerSettings::player1->controls->_accept->inputs.empty());
    EXPECT_EQ(gamepadInputs(*PlayerSettings::player1->controls), 0);
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(PlayerSettings::numAvatars, 0);
}

TEST_F(Players, OneGamepadGoesToPlayerOne) {
    connect(1);
    PlayerSettings::init();
    // The list holds slots, not a number of pads: {0} means that the pad in slot 0 was bound once.
    EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, std::vector<int>{0});
    EXPECT_GT(gamepadInputs(*PlayerSettings::player1->controls), 0);
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
}

TEST_F(Players, TwoGamepadsMakePlayerTwo) {
    connect(2);
    PlayerSettings::init();
    ASSERT_TRUE(PlayerSettings::player2);
    auto& p2 = *PlayerSettings::player2;
    EXPECT_EQ(p2.id, 1);
    EXPECT_EQ(p2.controls->name, "player1");
    // Player 1 keeps the keyboard with the Solo scheme, so the second player gets no keys and
    // depends on its pad alone.
    EXPECT_EQ(p2.controls->keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(p2.controls->gamepadsAdded, std::vector<int>{1});
    EXPECT_EQ(PlayerSettings::numPlayers, 2);

    // Player 1 answers pad 0 only, player 2 pad 1 only and no keys.
    std::vector<std::pair<bool, bool>> accept;
    // Each frame adds one pair, player 1 first. The callback refers to the local vector, so frames
    // may only be stepped while the test body is running.
    fx.onFrame = [&] {
        accept.emplace_back(PlayerSettings::player1->controls->ACCEPT(), PlayerSettings::player2->controls->ACCEPT());
    };
    // Device 2 is slot 1, so the first frame gives {false, true}. Its button is never released,
    // yet the second frame gives {true, false}: ACCEPT reports only a new press. SPACE in the
    // third frame reaches player 1 alone.
    fx.driver->gamepadButton(2, B::A, true);
    fx.driver->step();
    fx.driver->gamepadButton(1, B::A, true);
    fx.driver->step();
    fx.driver->keyDown(FlxKey::SPACE);
    fx.driver->step();
    EXPECT_EQ(accept, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}, {true, false}}));
}

TEST_F(Players, ReturningToTheTitleKeepsPlayersAndBindsPadsAgain) {
    connect(1);
    PlayerSettings::init();
    auto first = PlayerSettings::player1;
    int once = gamepadInputs(*first->controls);
    // The second init keeps the player object but adds slot 0 to it again, so the list becomes {0,
    // 0} and the number of gamepad inputs doubles.
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player1, first);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(first->controls->gamepadsAdded, (std::vector<int>{0, 0}));
    EXPECT_EQ(gamepadInputs(*first->controls), 2 * once);

    // Bound twice, START still fires ACCEPT once per frame.
    std::vector<bool> accept;
    fx.onFrame = [&] { accept.push_back(first->controls->ACCEPT()); };
    fx.driver->gamepadButton(1, B::START, true);
    // The button stays down for both frames, so a result of {true, false} shows one press and no
    // repeat, even with two bindings that match it.
    fx.driver->step(2);
    EXPECT_EQ(accept, (std::vector<bool>{true, false}));
}

TEST_F(Players, SecondPadConnectedLaterMakesPlayerTwoAtTheNextInit) {
    connect(1);
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    fx.driver->gamepadConnect(2);
    fx.driver->step();
    // Connecting the pad does not create a player by itself; the slots are looked at again in
    // init. Player 1 already exists, so only player 2 is new and numPlayers goes from 1 to 2.
    PlayerSettings::init();
    ASSERT_TRUE(PlayerSettings::player2);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
    EXPECT_EQ(PlayerSettings::player2->controls->gamepadsAdded, std::vector<int>{1});
}

TEST_F(Players, EmptySlotIsSkipped) {
    // Pad 0 left, pad 1 stays: one pad counted, slot 0 empty.
    connect(2);
    fx.driver->gamepadDisconnect(1);
    fx.driver->step();
    // The capture has to exist before init, since the message about the empty slot is expected
    // from that call.
    TraceCapture trace;
    PlayerSettings::init();
    EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
    EXPECT_EQ(gamepadInputs(*PlayerSettings::player1->controls), 0);
    EXPECT_TRUE(trace.contains("no gamepad in slot 0"));
}

}  // namespace

namespace {

// Player 1's keys follow the settings' key map whenever the settings store
// reloads the controls, and only then.
TEST(PlayerKeys, ReloadControlsRebindsPlayerOneFromTheLiveKeyMap) {
    PlayerSettings::reset();
    ClientPrefs::resetToDefaults();
    // The hooks are shared by the whole test program, so they are copied here and put back at the
    // end, together with the default settings and the empty players.
    ClientPrefsHooks savedHooks = ClientPrefs::hooks;
    ClientPrefs::hooks = ClientPrefsHooks::engineDefaults();
    ControlsFixture fx;
    PlayerSettings::init();
    auto& controls = *PlayerSettings::player1->controls;
    // Changing the map leaves the live bindings alone, so two inputs are still expected below.
    // NONE fills the second place of the entry and is not bound, which is why Z is the only input
    // after the reload.
    ClientPrefs::keyBinds->set("accept", ValueArray::make({FlxKey::Z, FlxKey::NONE}));
    ASSERT_EQ(controls._accept->inputs.size(), 2u) << "bound from the key map of creation";

    ClientPrefs::reloadControls();
    // One input, not three: the reload replaces the old keys instead of adding to them.
    ASSERT_EQ(controls._accept->inputs.size(), 1u);
    EXPECT_EQ(controls._accept->inputs[0]->inputID, FlxKey::Z);
    EXPECT_EQ(controls._back->inputs.size(), 2u);

    ClientPrefs::hooks = savedHooks;
    ClientPrefs::resetToDefaults();
    PlayerSettings::reset();
}

}  // namespace

namespace {

TEST(PlayerSettingsReflection, StaticsReadByNameNotWritten) {
    PlayerSettings::reset();
    ControlsFixture fx;
    const ClassInfo* cls = ClassRegistry::resolve("PlayerSettings");
    ASSERT_NE(cls, nullptr);
    // Before the first init the static holds no player, and reflection shows that as a null value.
    EXPECT_TRUE(Reflect::getStatic(cls, "player1").isNull());
    Reflect::callMethod(Value(cls), "init");
    EXPECT_EQ(Reflect::getStatic(cls, "numPlayers").asInt(), 1);
    EXPECT_EQ(Reflect::getStatic(cls, "numAvatars").asInt(), 0);
    Value player1 = Reflect::getStatic(cls, "player1");
    EXPECT_EQ(player1.asObject<PlayerSettings>(), PlayerSettings::player1);
    EXPECT_EQ(Reflect::getProperty(player1, "id").asInt(), 0);
    EXPECT_EQ(Reflect::getProperty(player1, "controls").asObject<Controls>(), PlayerSettings::player1->controls);
    EXPECT_EQ(Reflect::getPath(player1, "controls.keyboardScheme").asEnum().name(), "Solo");

    // Both writes by name must leave the objects in place. The local value still refers to the
    // player, so the second write is tried on the same object whatever became of the first.
    Reflect::setStatic(cls, "player1", Value());
    Reflect::setProperty(player1, "controls", Value());
    EXPECT_TRUE(PlayerSettings::player1 && PlayerSettings::player1->controls);
    PlayerSettings::reset();
}

}  // namespace
