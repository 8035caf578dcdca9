// Keyboard states, key codes and names, and the action layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputSupport.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/actions/FlxActionDigital.h"
#include "flixel/input/actions/FlxActionSet.h"
#include "test/TestDriver.h"

namespace {

// Drives the engine with scripted key events and checks what the keyboard, the actions and the
// key-name table answer. Most tests send events with driver->keyDown or keyUp, call driver->step
// to run updates, and sample FlxG::keys or an action inside the onUpdate hook, because the
// just-pressed and just-released flags last a single update. Reading after the step works for
// state that lasts, such as a held key. The final tests need no driver: they look at an action set
// and at the mapping between codes and names.
struct Snapshot {
    bool pressed, justPressed, justReleased, released;
    bool operator==(const Snapshot&) const = default;
};

class Keyboard : public ProbeStateTest {};

TEST_F(Keyboard, DownHeldUpSequence) {
    // One entry is added per update, so the vector's length also proves how many updates ran.
    std::vector<Snapshot> seen;
    onUpdate = [&] {
        const FlxKeyboard& k = *FlxG::keys;
        seen.push_back({k.pressed(FlxKey::W), k.justPressed(FlxKey::W), k.justReleased(FlxKey::W),
                        k.released(FlxKey::W)});
    };
    driver->keyDown(FlxKey::W);
    driver->step();
    driver->keyDown(FlxKey::W, true);  // auto-repeat changes nothing
    driver->step(3);
    driver->keyUp(FlxKey::W);
    driver->step(2);
    // The driver steps 1 + 3 + 2 times, giving six rows. The short-lived flags overlap the lasting
    // ones: row one is both pressed and justPressed, row five both justReleased and released.
    std::vector<Snapshot> expected = {
        {true, true, false, false},   // down
        {true, false, false, false},  // held (with a repeat down)
        {true, false, false, false},
        {true, false, false, false},
        {false, false, true, true},   // up
        {false, false, false, true},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(Keyboard, AnyAndNoneCodesAndNameForms) {
    driver->keyDown(FlxKey::SPACE);
    driver->step(1, 0);  // no step: the state is as the events left it
    // With zero time passed no update has aged the flags, so justPressed can be read here instead
    // of in a hook.
    const FlxKeyboard& k = *FlxG::keys;
    EXPECT_TRUE(k.justPressed(FlxKey::ANY));
    EXPECT_TRUE(k.justPressed("SPACE"));
    // The name form ignores case and works with brackets as well as with a call.
    EXPECT_TRUE(k.justPressed["space"]);
    EXPECT_FALSE(k.pressed(FlxKey::NONE));
    // An unknown name answers false instead of raising an error, just as NONE does.
    EXPECT_FALSE(k.pressed("NOT_A_KEY"));
    // NONE inside a list matches nothing and does not spoil the other entries: here SPACE still
    // answers, and below ENTER or NONE alone gives false.
    EXPECT_TRUE(k.anyJustPressed({FlxKey::NONE, FlxKey::SPACE}));
    EXPECT_FALSE(k.anyJustPressed({FlxKey::NONE, FlxKey::ENTER}));
    EXPECT_FALSE(k.anyPressed({FlxKey::NONE}));
    // Disabling silences the queries although SPACE was never released. The reference k sees the
    // change because it is the same object as FlxG::keys.
    FlxG::keys->enabled = false;
    EXPECT_FALSE(k.pressed(FlxKey::SPACE));
    EXPECT_FALSE(k.pressed(FlxKey::ANY));
}

TEST_F(Keyboard, FirstJustPressedFollowsEventOrder) {
    // The start value differs from -1, which means "no key", so a hook that never ran cannot
    // satisfy the checks below.
    int firstJust = -2, firstReleased = -2;
    onUpdate = [&] {
        firstJust = FlxG::keys->firstJustPressed();
        firstReleased = FlxG::keys->firstJustReleased();
    };
    driver->keyDown(FlxKey::Z);  // Z (90) before A (65): order of events, not of codes
    driver->keyDown(FlxKey::A);
    driver->step();
    EXPECT_EQ(firstJust, FlxKey::Z);
    EXPECT_EQ(firstReleased, -1);
    EXPECT_EQ(FlxG::keys->firstPressed(), FlxKey::Z);
    // A goes up first although it went down second. An answer that followed the order of presses
    // would be Z.
    driver->keyUp(FlxKey::A);
    driver->keyUp(FlxKey::Z);
    driver->step();
    EXPECT_EQ(firstJust, -1);
    EXPECT_EQ(firstReleased, FlxKey::A);
}

// No keyUp is ever sent, so the release can only come from losing focus. Without it a key let go
// while the window was in the background would stay held.
TEST_F(Keyboard, FocusLossReleasesHeldKeys) {
    std::vector<bool> justReleased;
    onUpdate = [&] { justReleased.push_back(FlxG::keys->justReleased(FlxKey::LEFT)); };
    driver->keyDown(FlxKey::LEFT);
    driver->step();
    driver->focus(false);
    driver->step();
    driver->focus(true);
    driver->step(2);
    // The release shows up in exactly one update, the second recorded one, and is gone in the
    // next. Four steps are driven but three updates are recorded.
    EXPECT_EQ(justReleased, (std::vector<bool>{false, true, false}));
}

TEST_F(Keyboard, ActionCheckIsCachedWithinAStep) {
    auto action = makeRef<FlxActionDigital>("accept");
    action->addKey(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    std::vector<std::pair<bool, bool>> seen;
    onUpdate = [&] {
        // The first check works out the answer for this step. The key then goes up directly on the
        // keyboard, in the middle of the step, and the second check must still repeat the first; a
        // fresh read would give {true, false}.
        bool first = action->check();
        // An up event inside the step does not change this step's answer.
        FlxG::keys->handleKey(FlxKey::ENTER, false, false);
        seen.emplace_back(first, action->check());
    };
    driver->keyDown(FlxKey::ENTER);
    driver->step(1, 1.0 / 30);  // two steps in one frame: only the first fires
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST_F(Keyboard, ActionWalksInputsAndDropsDestroyedOnes) {
    auto action = makeRef<FlxActionDigital>("note_left");
    auto a = action->addKey(FlxKey::A, FlxInputState::PRESSED);
    auto left = action->addKey(FlxKey::LEFT, FlxInputState::PRESSED);
    // An input for NONE is accepted and takes a slot, but never fires. It explains the sizes
    // below: three inputs, two once left is destroyed, one once a is removed.
    action->addKey(FlxKey::NONE, FlxInputState::PRESSED);
    bool fired = false;
    onUpdate = [&] { fired = action->check(); };
    // LEFT belongs to the second input, so the walk has to go on past A, which is up.
    driver->keyDown(FlxKey::LEFT);
    driver->step();
    EXPECT_TRUE(fired);
    // The key is still held here, so the false that follows comes from the destroyed input and not
    // from a release.
    left->destroy();
    driver->step();
    EXPECT_FALSE(fired);
    EXPECT_EQ(action->inputs.size(), 2u);
    action->remove(a);
    EXPECT_EQ(action->inputs.size(), 1u);
}

// add reports whether the set changed: the second call with the same action returns false and
// leaves the list at one entry. A digital action goes into the digital list only, and a new set
// starts active.
TEST(ActionSet, AddsEachActionOnce) {
    FlxActionSet set("player0");
    auto up = makeRef<FlxActionDigital>("ui_up");
    EXPECT_TRUE(set.add(up));
    EXPECT_FALSE(set.add(up));
    EXPECT_EQ(set.digitalActions.size(), 1u);
    EXPECT_TRUE(set.analogActions.empty());
    EXPECT_TRUE(set.active);
}

struct NameCase {
    int code;
    const char* name;
};

class KeyNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, RoundTrip) {
    const NameCase& c = GetParam();
    EXPECT_EQ(FlxKey::toString(c.code), c.name);
    // Only named codes are checked in the other direction. Several codes have no name, so their
    // shared answer could not lead back to one of them.
    if (*c.name) {
        EXPECT_EQ(FlxKey::fromString(c.name), c.code);
    }
}

// Test names use the index and not the code, because gtest wants names made of letters, digits and
// underscores, and a code such as -2 has a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyNames,
    ::testing::Values(NameCase{65, "A"}, NameCase{90, "Z"}, NameCase{48, "ZERO"}, NameCase{57, "NINE"},
                      NameCase{112, "F1"}, NameCase{123, "F12"}, NameCase{96, "NUMPADZERO"},
                      NameCase{105, "NUMPADNINE"}, NameCase{106, "NUMPADMULTIPLY"}, NameCase{107, "NUMPADPLUS"},
                      NameCase{109, "NUMPADMINUS"}, NameCase{110, "NUMPADPERIOD"}, NameCase{8, "BACKSPACE"},
                      NameCase{9, "TAB"}, NameCase{13, "ENTER"}, NameCase{16, "SHIFT"}, NameCase{17, "CONTROL"},
                      NameCase{18, "ALT"}, NameCase{20, "CAPSLOCK"}, NameCase{27, "ESCAPE"},
                      NameCase{32, "SPACE"}, NameCase{33, "PAGEUP"}, NameCase{34, "PAGEDOWN"},
                      NameCase{35, "END"}, NameCase{36, "HOME"}, NameCase{37, "LEFT"}, NameCase{38, "UP"},
                      NameCase{39, "RIGHT"}, NameCase{40, "DOWN"}, NameCase{45, "INSERT"},
                      NameCase{46, "DELETE"}, NameCase{186, "SEMICOLON"}, NameCase{187, "PLUS"},
                      NameCase{188, "COMMA"}, NameCase{189, "MINUS"}, NameCase{190, "PERIOD"},
                      NameCase{191, "SLASH"}, NameCase{192, "GRAVEACCENT"}, NameCase{219, "LBRACKET"},
                      NameCase{220, "BACKSLASH"}, NameCase{221, "RBRACKET"}, NameCase{222, "QUOTE"},
                      NameCase{301, "PRINTSCREEN"}, NameCase{-2, "ANY"},
                      // No names: NONE, keypad "/", unknown codes.
                      NameCase{-1, ""}, NameCase{111, ""}, NameCase{0, ""}, NameCase{300, ""},
                      NameCase{1000, ""}),
    [](const auto& info) { return "code" + std::to_string(info.index); });

TEST(KeyNamesMap, HoldsExactlyTheNamedKeys) {
    // The groups add up to 94 names. Adding or removing a named key means changing this sum along
    // with the table.
    EXPECT_EQ(FlxKey::toStringMap().size(), 26u + 10 + 12 + 10 + 4 + 8 + 5 + 4 + 2 + 7 + 4 + 1 + 1);
    EXPECT_EQ(FlxKey::toStringMap().count(-1), 0u);
    EXPECT_EQ(FlxKey::fromString("nope"), FlxKey::NONE);
}

}  // namespace
