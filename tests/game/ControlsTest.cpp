// The control set under simulated keyboard and gamepad input: what each
// property answers frame by frame, and how binding and rebinding change the
// set's inputs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Controls.h"
#include "ControlsFixture.h"
#include "ClientPrefs.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/actions/FlxInputDevice.h"

namespace {

using K = FlxKey;
using B = FlxGamepadInputID;
using Names = std::set<std::string>;

// One input event before a frame. Gamepad devices 1 and 2 are connected
// first, so they hold the engine's gamepad ids 0 and 1.
struct Input {
    // The kind decides which of the other fields count: a key event uses just the code, a button
    // event adds the device, and an axis event adds the value as well.
    enum Kind { KeyDown, KeyUp, PadDown, PadUp, PadAxis } kind;
    int code;
    int device = 1;
    double value = 0;
};

// The inputs are applied together before one step, and fired is the complete list of property
// names expected to be true in that frame. The sets are compared for equality, so a surplus name
// fails a case just as a missing one does.
struct Frame {
    std::vector<Input> inputs;
    Names fired;
};

// All frames of a case run against the same control set, so a key pressed in one frame stays held
// until a later frame releases it. The name becomes part of the test's name, so it must be unique
// within the suite and hold only letters, digits and underscores.
struct SequenceCase {
    std::string name;
    std::vector<Frame> frames;
};

// Hands one event to the driver without advancing time. The caller has to step the driver
// afterwards for the event to reach a frame.
void apply(TestDriver& driver, const Input& in) {
    switch (in.kind) {
        case Input::KeyDown: driver.keyDown(in.code); break;
        case Input::KeyUp: driver.keyUp(in.code); break;
        case Input::PadDown: driver.gamepadButton(in.device, in.code, true); break;
        case Input::PadUp: driver.gamepadButton(in.device, in.code, false); break;
        case Input::PadAxis: driver.gamepadAxis(in.device, in.code, in.value); break;
    }
}

Input down(int key) { return {Input::KeyDown, key}; }
Input up(int key) { return {Input::KeyUp, key}; }
Input padDown(int button, int device = 1) { return {Input::PadDown, button, device}; }
Input padUp(int button, int device = 1) { return {Input::PadUp, button, device}; }
// The device has to be spelled out here because it comes before the value in Input; stick
// movements therefore come from device 1 in these cases.
Input axis(int which, double value) { return {Input::PadAxis, which, 1, value}; }

class ControlSequence : public ::testing::TestWithParam<SequenceCase> {};

// Player 1's set: the built-in key map and the default buttons of pad 0.
TEST_P(ControlSequence, PropertiesFrameByFrame) {
    ControlsFixture fx;
    // The order of the two connections decides the pad ids: device 1 becomes pad 0, the one bound
    // below, and device 2 becomes pad 1, which stays unbound. Swapping them would turn the
    // SecondPadIsIgnored case around.
    fx.driver->gamepadConnect(1);
    fx.driver->gamepadConnect(2);
    // Lets the connections pass through a frame before the hook is set, so this frame leaves no
    // entry in seen and the indices match those of the case.
    fx.driver->step();
    auto controls = makeRef<Controls>("player0", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls->addDefaultGamepad(0);

    std::vector<Names> seen;
    // One flag is handed to the reading in each frame and checked once at the end, so it gives a
    // verdict on the whole sequence and not on a single frame.
    bool consistent = true;
    // The properties are read inside the frame, not after step() returns, because a press or
    // release answer holds for a single frame.
    fx.onFrame = [&] { seen.push_back(ControlsFixture::firing(*controls, &consistent)); };
    const auto& frames = GetParam().frames;
    for (const Frame& frame : frames) {
        // A frame's events all arrive before its one step. That is how ENTER can be released and
        // ESCAPE pressed in the same frame, giving BACK and PAUSE together.
        for (const Input& in : frame.inputs) apply(*fx.driver, in);
        fx.driver->step();
    }
    // Stops the test if the hook ran a different number of times than there are frames; otherwise
    // the loop below could index past the end of seen.
    ASSERT_EQ(seen.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(seen[i], frames[i].fired) << "frame " << i;
    EXPECT_TRUE(consistent) << "a property changed its answer within a frame";
}

// A direction answers in three ways: the plain name while held, _P in the press frame, _R in the
// release frame. ACCEPT, BACK, PAUSE and RESET answer just in the press frame, so letting go of
// SPACE fires nothing. Inputs of one control are judged separately: with D held, pressing the
// d-pad fires UI_RIGHT_P again, and releasing D then gives UI_RIGHT_R while UI_RIGHT stays true
// because the d-pad still holds it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ControlSequence,
    ::testing::Values(
        SequenceCase{"DirectionKeyHeldPressedReleased",
                     {{{down(K::W)}, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
                      {{}, {"UI_UP", "NOTE_UP"}},
                      {{}, {"UI_UP", "NOTE_UP"}},
                      {{up(K::W)}, {"UI_UP_R", "NOTE_UP_R"}},
                      {{}, {}}}},
        SequenceCase{"AlternativeKeyDrivesTheSameControls",
                     {{{down(K::LEFT)}, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
                      {{up(K::LEFT)}, {"UI_LEFT_R", "NOTE_LEFT_R"}}}},
        SequenceCase{"AcceptOnlyInThePressFrame",
                     {{{down(K::SPACE)}, {"ACCEPT"}}, {{}, {}}, {{}, {}}, {{up(K::SPACE)}, {}}}},
        SequenceCase{"KeyOfTwoEntriesFiresBoth",
                     {{{down(K::ENTER)}, {"ACCEPT", "PAUSE"}},
                      {{up(K::ENTER), down(K::ESCAPE)}, {"BACK", "PAUSE"}},
                      {{}, {}}}},
        SequenceCase{"ResetKeyAndUnboundKeys",
                     {{{down(K::R)}, {"RESET"}}, {{down(K::Q), down(K::SEVEN), down(K::ZERO)}, {}}}},
        SequenceCase{"GamepadStartIsAcceptAndPause", {{{padDown(B::START)}, {"ACCEPT", "PAUSE"}}, {{}, {}}}},
        SequenceCase{"GamepadAIsAcceptAndNoteDown",
                     {{{padDown(B::A)}, {"ACCEPT", "NOTE_DOWN", "NOTE_DOWN_P"}},
                      {{}, {"NOTE_DOWN"}},
                      {{padUp(B::A)}, {"NOTE_DOWN_R"}}}},
        SequenceCase{"GamepadDpadHeld",
                     {{{padDown(B::DPAD_LEFT)}, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
                      {{}, {"UI_LEFT", "NOTE_LEFT"}}}},
        SequenceCase{"RightStickOnlyDrivesNotes",
                     {{{axis(GamepadAxis::RIGHT_Y, -0.9)}, {"NOTE_UP", "NOTE_UP_P"}},
                      {{axis(GamepadAxis::RIGHT_Y, 0)}, {"NOTE_UP_R"}}}},
        SequenceCase{"LeftStickDrivesMenuAndNotes",
                     {{{axis(GamepadAxis::LEFT_X, 0.9)}, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}}}},
        SequenceCase{"LeftStickClickIsReset", {{{padDown(B::LEFT_STICK_CLICK)}, {"RESET"}}}},
        SequenceCase{"SecondPadIsIgnored",
                     {{{padDown(B::START, 2), padDown(B::A, 2), padDown(B::DPAD_UP, 2)}, {}}, {{}, {}}}},
        SequenceCase{"KeyAndButtonOfOneControl",
                     {{{down(K::D)}, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}},
                      {{padDown(B::DPAD_RIGHT)}, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}},
                      {{up(K::D)}, {"UI_RIGHT", "UI_RIGHT_R", "NOTE_RIGHT", "NOTE_RIGHT_R"}},
                      {{}, {"UI_RIGHT", "NOTE_RIGHT"}}}}),
    [](const auto& info) { return info.param.name; });

// Every input of the set as (action, device, code, trigger, pad id), in list order.
using InputRow = std::tuple<std::string, FlxInputDevice, int, FlxInputState, int>;

// Flattens the set in the order of digitalActions and then of each action's inputs, so comparing
// two results also compares the order of binding. Without a device filter the rows of keyboard and
// gamepad are mixed; keyboard rows carry 0 as their pad id.
std::vector<InputRow> inputsOf(const Controls& controls, std::optional<FlxInputDevice> only = std::nullopt) {
    std::vector<InputRow> rows;
    for (const auto& action : controls.digitalActions)
        for (const auto& in : action->inputs)
            if (!only || in->device == *only)
                rows.emplace_back(action->name, in->device, in->inputID, in->trigger, in->deviceID);
    return rows;
}

// The key or button codes of an action's inputs, in list order.
std::vector<int> keyCodes(const FlxActionDigital& action, std::optional<FlxInputDevice> only = std::nullopt) {
    // Duplicates are kept on purpose: a key bound twice shows up as two codes, which the tests on
    // repeated binding count on.
    std::vector<int> codes;
    for (const auto& in : action.inputs)
        if (!only || in->device == *only) codes.push_back(in->inputID);
    return codes;
}

TEST(Controls, ConstructionBuildsTheActionTableWithoutInputs) {
    // With just a name given, the scheme defaults to None and no key is bound; the actions
    // themselves exist from the start.
    Controls controls("player7");
    EXPECT_EQ(controls.name, "player7");
    EXPECT_TRUE(controls.active);
    EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::None);
    EXPECT_TRUE(controls.gamepadsAdded.empty());
    EXPECT_TRUE(controls.analogActions.empty());
    // The 28 actions are 8 directions with 3 each, 24 in all, plus accept, back, pause and reset.
    // Both size checks are assertions because the loop below indexes up to 27.
    ASSERT_EQ(controls.digitalActions.size(), 28u);
    ASSERT_EQ(controls.byName.size(), 28u);
    for (std::size_t i = 0; i < 28; ++i) {
        const auto& spec = Controls::actionTable()[i];
        const auto& action = controls.digitalActions[i];
        // These compare the references and not just the names: the member, the list, the name map
        // and the lookup by field must all lead to the same action object. The loop also pins the
        // list to the order of the action table.
        EXPECT_EQ(action, controls.*spec.member);
        EXPECT_EQ(action->name, spec.actionName);
        EXPECT_EQ(controls.byName.get(action->name), action);
        EXPECT_EQ(controls.getActionField(spec.field), action);
    }
    EXPECT_EQ(controls.digitalActions.front()->name, "ui_up");
    EXPECT_EQ(controls.digitalActions.back()->name, "reset");
    EXPECT_TRUE(controls.byName.has("note_left-press"));
    EXPECT_TRUE(inputsOf(controls).empty());
}

TEST(Controls, ControlTableOrder) {
    Controls controls("p");
    std::vector<std::pair<std::string, FlxInputState>> pairs;
    // Records each visited action with the trigger it is paired with. A direction visits three
    // pairs, held, pressed and released in that order, while BACK visits a single just-pressed
    // one.
    auto collect = [&](FlxActionDigital& action, FlxInputState state) { pairs.emplace_back(action.name, state); };
    controls.forEachBound(Control::NOTE_UP, collect);
    controls.forEachBound(Control::BACK, collect);
    using S = FlxInputState;
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, FlxInputState>>{{"note_up", S::PRESSED},
                                                                       {"note_up-press", S::JUST_PRESSED},
                                                                       {"note_up-release", S::JUST_RELEASED},
                                                                       {"back", S::JUST_PRESSED}}));
}

TEST(Controls, BindKeysSkipsNoKeyAndBindsEachPair) {
    Controls controls("p");
    // W becomes one input on each of the three note_up actions, with the trigger that action is
    // paired with. The empty second slot adds no row, so there are three inputs and not six.
    controls.bindKeys(Control::NOTE_UP, {K::W, K::NONE});
    using S = FlxInputState;
    auto D = FlxInputDevice::KEYBOARD;
    EXPECT_EQ(inputsOf(controls), (std::vector<InputRow>{{"note_up", D, K::W, S::PRESSED, 0},
                                                         {"note_up-press", D, K::W, S::JUST_PRESSED, 0},
                                                         {"note_up-release", D, K::W, S::JUST_RELEASED, 0}}));
    controls.bindKeys(Control::ACCEPT, {K::NONE, K::NONE});
    EXPECT_TRUE(controls._accept->inputs.empty());
}

TEST(Controls, SoloBindsEveryListedKeyOfTheTwelveEntries) {
    Controls controls("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::Solo);
    EXPECT_EQ(keyCodes(*controls._reset), (std::vector<int>{K::R}));
    EXPECT_EQ(keyCodes(*controls._accept), (std::vector<int>{K::SPACE, K::ENTER}));
    EXPECT_EQ(keyCodes(*controls._pause), (std::vector<int>{K::ENTER, K::ESCAPE}));
    // The release and press actions carry the same keys as the held one, first slot before second;
    // they differ in trigger, not in code.
    EXPECT_EQ(keyCodes(*controls._ui_downR), (std::vector<int>{K::S, K::DOWN}));
    EXPECT_EQ(keyCodes(*controls._note_leftP), (std::vector<int>{K::A, K::LEFT}));
    // 8 directions x 3 actions x 2 keys, then accept, back, pause 2 each and reset 1.
    EXPECT_EQ(inputsOf(controls).size(), 8u * 3 * 2 + 2 + 2 + 2 + 1);
}

TEST(Controls, RebindingWithResetTwiceEqualsOnceAndKeepsGamepads) {
    Controls controls("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls.addDefaultGamepad(0);
    // Snapshot of the pad inputs, compared after both rebinds to show that a reset clears keyboard
    // inputs alone.
    auto pads = inputsOf(controls, FlxInputDevice::GAMEPAD);
    controls.setKeyboardScheme(KeyboardScheme::Solo, true, Value(ClientPrefs::builtInKeyBinds()));
    // The reference is taken after the first rebind and not before it, so the test makes no claim
    // about whether rebinding moves the keys behind the pad inputs of an action. It does demand
    // that a second rebind changes neither content nor order.
    auto once = inputsOf(controls);
    controls.setKeyboardScheme(KeyboardScheme::Solo, true, Value(ClientPrefs::builtInKeyBinds()));
    EXPECT_EQ(inputsOf(controls), once);
    EXPECT_EQ(inputsOf(controls, FlxInputDevice::GAMEPAD), pads);
    EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{0});

    // Without reset the keys add up.
    controls.setKeyboardScheme(KeyboardScheme::Solo, false, Value(ClientPrefs::builtInKeyBinds()));
    // The keyboard filter is needed because pad 0 has a button on the same action. R appears twice
    // since the old input was left in place and the new one was appended.
    EXPECT_EQ(keyCodes(*controls._reset, FlxInputDevice::KEYBOARD), (std::vector<int>{K::R, K::R}));
}

TEST(Controls, SchemeNoneWithAndWithoutReset) {
    Controls controls("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls.addDefaultGamepad(0);
    auto before = inputsOf(controls);
    // Without reset this changes the scheme field and nothing else: the Solo keys stay bound
    // although the scheme now reads None.
    controls.setKeyboardScheme(KeyboardScheme::None, false);
    EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(inputsOf(controls), before);

    auto pads = inputsOf(controls, FlxInputDevice::GAMEPAD);
    // Guards the comparison below, which would also hold for two empty lists and would then prove
    // nothing about the pad inputs surviving.
    ASSERT_FALSE(pads.empty());
    // Reset is on by default here, so the keyboard inputs go, and None binds none in their place.
    controls.setKeyboardScheme(KeyboardScheme::None);
    EXPECT_EQ(inputsOf(controls), pads);
}

TEST(Controls, DefaultGamepadTableBindsByPadId) {
    Controls controls("p");
    controls.addDefaultGamepad(1);
    EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{1});
    for (const auto& row : inputsOf(controls)) {
        EXPECT_EQ(std::get<1>(row), FlxInputDevice::GAMEPAD);
        // The pad id passed to addDefaultGamepad ends up on each input as its device id, so a
        // pad's inputs can be told from those of another.
        EXPECT_EQ(std::get<4>(row), 1);
    }
    EXPECT_EQ(keyCodes(*controls._accept), (std::vector<int>{B::A, B::START}));
    // A note lane takes four buttons in this order: d-pad, left stick, right stick, face button. A
    // menu direction takes just the first two, which is why the right stick moves notes but not
    // menus.
    EXPECT_EQ(keyCodes(*controls._note_rightR),
              (std::vector<int>{B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT, B::RIGHT_STICK_DIGITAL_RIGHT, B::B}));
    EXPECT_EQ(keyCodes(*controls._ui_up), (std::vector<int>{B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}));
    EXPECT_EQ(keyCodes(*controls._reset), (std::vector<int>{B::LEFT_STICK_CLICK}));
    std::size_t once = inputsOf(controls).size();
    // 4 menu directions x 3 x 2 buttons, 4 note lanes x 3 x 4, accept 2, back, pause, reset 1.
    EXPECT_EQ(once, 4u * 3 * 2 + 4 * 3 * 4 + 2 + 1 + 1 + 1);

    // Adding the same pad again is not detected: the id is listed twice and the 77 inputs become
    // 154, so B sits twice on the back action.
    controls.addDefaultGamepad(1);
    EXPECT_EQ(controls.gamepadsAdded, (std::vector<int>{1, 1}));
    EXPECT_EQ(inputsOf(controls).size(), 2 * once);
    EXPECT_EQ(keyCodes(*controls._back), (std::vector<int>{B::B, B::B}));
}

TEST(Controls, RemoveKeyboardKeepsGamepadInputsOnTheirActions) {
    Controls controls("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls.addDefaultGamepad(0);
    auto pads = inputsOf(controls, FlxInputDevice::GAMEPAD);
    controls.removeKeyboard();
    // Equality with the earlier list shows more than the keys being gone: the pad inputs keep
    // their actions, triggers and order.
    EXPECT_EQ(inputsOf(controls), pads);
}

TEST(Controls, KeyMapIsReadOnlyWhenTheSchemeIsApplied) {
    Value keyMap = Value(ClientPrefs::builtInKeyBinds());
    Controls controls("p", KeyboardScheme::Solo, keyMap);
    // A rebinding in the map itself changes nothing until the scheme is applied again.
    keyMap.get("accept").asArray()->set(0, K::Z);
    EXPECT_EQ(keyCodes(*controls._accept), (std::vector<int>{K::SPACE, K::ENTER}));
    controls.setKeyboardScheme(KeyboardScheme::Solo, true, keyMap);
    EXPECT_EQ(keyCodes(*controls._accept), (std::vector<int>{K::Z, K::ENTER}));
}

struct BrokenEntryCase {
    std::string name;
    Value entry;  // null: the entry is removed
};

class BrokenKeyMapEntry : public ::testing::TestWithParam<BrokenEntryCase> {};

TEST_P(BrokenKeyMapEntry, BindsNothingForThatControlOnly) {
    Value keyMap = Value(ClientPrefs::builtInKeyBinds());
    // A null entry is the marker for removing the key from the map, so these cases cover an absent
    // entry and not one stored as null.
    if (GetParam().entry.isNull()) keyMap.asMap()->remove(Value("accept"));
    else keyMap.asMap()->set(Value("accept"), GetParam().entry);
    Controls controls("p", KeyboardScheme::Solo, keyMap);
    // The damage must stay within its own entry: accept ends up without inputs, while back still
    // gets both of its keys from the same map.
    EXPECT_TRUE(controls._accept->inputs.empty());
    EXPECT_EQ(keyCodes(*controls._back), (std::vector<int>{K::BACKSPACE, K::ESCAPE}));
}

// One bad element spoils the whole entry. In TextInTheList and FractionInTheList the first number
// is a whole one, yet it is not bound either. TwoEmptySlots is a well-formed list that simply has
// no key in it.
INSTANTIATE_TEST_SUITE_P(Entries, BrokenKeyMapEntry,
                         ::testing::Values(BrokenEntryCase{"Missing", Value()},
                                           BrokenEntryCase{"NotAList", Value("SPACE")},
                                           BrokenEntryCase{"TextInTheList", ValueArray::make({32, "x"})},
                                           BrokenEntryCase{"FractionInTheList", ValueArray::make({32, 13.5})},
                                           BrokenEntryCase{"TwoEmptySlots", ValueArray::make({-1, -1})}),
                         [](const auto& info) { return info.param.name; });

TEST(Controls, KeyMapOfTheWrongShapeBindsNothing) {
    // None of the three has named entries to look up: null, a number and a plain list.
    // Construction must still finish and leave the actions without inputs.
    for (const Value& keyMap : {Value(), Value(42), Value(ValueArray::make({1, 2}))}) {
        Controls controls("p", KeyboardScheme::Solo, keyMap);
        EXPECT_TRUE(inputsOf(controls).empty()) << keyMap.toString();
    }
}

TEST(Controls, WholeFloatCodesCountAsKeys) {
    Value keyMap = Value(ClientPrefs::builtInKeyBinds());
    // A number stored as a float is accepted when it has no fraction: 82.0 binds R and -1.0 counts
    // as an empty slot, whereas 13.5 makes an entry unusable.
    keyMap.asMap()->set(Value("reset"), ValueArray::make({82.0, -1.0}));
    Controls controls("p", KeyboardScheme::Solo, keyMap);
    EXPECT_EQ(keyCodes(*controls._reset), (std::vector<int>{K::R}));
}

TEST(Controls, PropertiesByNameMatchTheProperties) {
    ControlsFixture fx;
    auto controls = makeRef<Controls>("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    std::vector<std::tuple<bool, bool, bool>> seen;
    fx.onFrame = [&] {
        // An unknown name would give no value, which value_or turns into false; the first frame
        // expects true and so would expose it.
        bool byName = controls->getProperty("NOTE_LEFT_P").value_or(false);
        seen.emplace_back(byName, controls->NOTE_LEFT_P(), controls->get_NOTE_LEFT_P());
    };
    fx.driver->keyDown(K::A);
    // A goes down before the first of the two frames, so the press property is true in that one
    // and false in the second, although the key is still held.
    fx.driver->step(2);
    EXPECT_EQ(seen, (std::vector<std::tuple<bool, bool, bool>>{{true, true, true}, {false, false, false}}));
    // Names are matched with their case, and the lookup covers the input properties alone: byName
    // is a real field but has no answer here.
    EXPECT_FALSE(controls->getProperty("note_left_p").has_value());
    EXPECT_FALSE(controls->getProperty("byName").has_value());
}

TEST(Controls, ActionFieldsByName) {
    Controls controls("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    auto replacement = makeRef<FlxActionDigital>("mine");
    EXPECT_TRUE(controls.setActionField("_accept", replacement));
    EXPECT_EQ(controls._accept, replacement);
    // The names of fields and of properties are kept apart: _accept can be set, ACCEPT cannot, and
    // the returned flag tells the caller which it was.
    EXPECT_FALSE(controls.setActionField("ACCEPT", replacement));
    EXPECT_EQ(controls.getActionField("nothing"), nullptr);
    // A field cleared by name reads false instead of failing.
    controls.setActionField("_back", nullptr);
    EXPECT_FALSE(controls.BACK());
    // The result is a present false, not an absent value, so a known property whose action was
    // cleared can still be told from an unknown name.
    EXPECT_EQ(controls.getProperty("BACK"), std::optional<bool>(false));
}

TEST(Controls, DestroyedSetReadsFalse) {
    ControlsFixture fx;
    auto controls = makeRef<Controls>("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls->destroy();
    // Destroying twice must be allowed; the second call finds the set already torn down.
    controls->destroy();
    // Starts as true so that the test fails if the hook never runs. SPACE is a bound key of
    // accept, so a set still alive would fire in that frame.
    bool any = true;
    fx.onFrame = [&] { any = !ControlsFixture::firing(*controls).empty(); };
    fx.driver->keyDown(K::SPACE);
    fx.driver->step();
    EXPECT_FALSE(any);
}

}  // namespace

namespace {

// What scripts see of a control set through reflection.
TEST(ControlsReflection, PropertiesReadByNameFollowTheFrame) {
    ControlsFixture fx;
    auto controls = makeRef<Controls>("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    Value target(controls);
    std::vector<std::tuple<bool, bool, bool>> seen;
    fx.onFrame = [&] {
        // Three routes are read within the same frame: the property by name, the getter called as
        // a method, and the direct call.
        seen.emplace_back(Reflect::getProperty(target, "NOTE_LEFT_P").asBool(),
                          Reflect::callMethod(target, "get_NOTE_LEFT_P").asBool(), controls->NOTE_LEFT_P());
    };
    fx.driver->keyDown(FlxKey::A);
    fx.driver->step(2);
    EXPECT_EQ(seen, (std::vector<std::tuple<bool, bool, bool>>{{true, true, true}, {false, false, false}}));
    // The properties are read-only: a write is ignored.
    Reflect::setProperty(target, "UI_UP", true);
    // W was not pressed, so the property should read false; a true here could come only from the
    // write above.
    EXPECT_FALSE(Reflect::getProperty(target, "UI_UP").asBool());
}

TEST(ControlsReflection, FieldsByName) {
    auto controls = makeRef<Controls>("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    controls->addDefaultGamepad(0);
    Value target(controls);
    EXPECT_EQ(Reflect::getProperty(target, "_accept").asObject<FlxActionDigital>(), controls->_accept);
    EXPECT_EQ(Reflect::getProperty(target, "keyboardScheme").asEnum().name(), "Solo");
    Value pads = Reflect::getProperty(target, "gamepadsAdded");
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads.at(0).asInt(), 0);
    Value byName = Reflect::getProperty(target, "byName");
    EXPECT_EQ(byName.size(), 28u);
    EXPECT_EQ(byName.get("note_left-press").asObject<FlxActionDigital>(), controls->_note_leftP);
    // The live map: a script's change is the game's.
    EXPECT_EQ(Reflect::getProperty(target, "byName").asMap(), byName.asMap());
    // Removed through the value a script holds and missed on the C++ side; the next two lines go
    // the other way, adding in C++ and reading through the same value. Both work because the map
    // is shared, not copied.
    byName.asMap()->remove(Value("accept"));
    EXPECT_FALSE(controls->byName.has("accept"));
    controls->byName.set("mine", controls->_accept);
    EXPECT_EQ(byName.get("mine").asObject<FlxActionDigital>(), controls->_accept);

    auto replacement = makeRef<FlxActionDigital>("mine");
    Reflect::setProperty(target, "_back", Value(replacement));
    EXPECT_EQ(controls->_back, replacement);
    // A text is turned into the matching enum value when the field is written. Just the field is
    // checked here, not what happens to the bound keys.
    Reflect::setProperty(target, "keyboardScheme", Value("None"));
    EXPECT_EQ(controls->keyboardScheme, KeyboardScheme::None);
}

TEST(ControlsReflection, OperationsByName) {
    auto controls = makeRef<Controls>("p", KeyboardScheme::Solo, Value(ClientPrefs::builtInKeyBinds()));
    Value target(controls);
    const Value none[] = {Value("None")};
    Reflect::callMethod(target, "setKeyboardScheme", none);  // reset defaults to true
    EXPECT_EQ(controls->keyboardScheme, KeyboardScheme::None);
    EXPECT_TRUE(inputsOf(*controls).empty());

    // ACCEPT has a single just-pressed action and the second slot is empty, so this binds exactly
    // one input, the one the count below relies on.
    const Value bind[] = {Value("ACCEPT"), Value(ValueArray::make({FlxKey::Z, FlxKey::NONE}))};
    Reflect::callMethod(target, "bindKeys", bind);
    EXPECT_EQ(keyCodes(*controls->_accept), std::vector<int>{FlxKey::Z});
    // A value that names no control binds nothing (it does not fall back to the first control).
    const Value unknown[] = {Value("NOPE"), Value(ValueArray::make({FlxKey::Q}))};
    Reflect::callMethod(target, "bindKeys", unknown);
    EXPECT_EQ(inputsOf(*controls).size(), 1u);

    const Value pad[] = {Value(1)};
    Reflect::callMethod(target, "addDefaultGamepad", pad);
    EXPECT_EQ(controls->gamepadsAdded, std::vector<int>{1});
    Reflect::callMethod(target, "removeKeyboard");
    // Before removeKeyboard the action held Z plus the pad's A and START. The two left must
    // therefore both be pad inputs, which the empty keyboard list confirms.
    EXPECT_TRUE(controls->_accept->inputs.size() == 2 && keyCodes(*controls->_accept, FlxInputDevice::KEYBOARD).empty());
}

}  // namespace
