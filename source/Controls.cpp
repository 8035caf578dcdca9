/*
 * Turns keyboard and gamepad inputs into the named actions that screens query. One constant table
 * ties each property name to its field, action name, control and trigger state, and construction,
 * lookup by name and binding all walk it. Binding goes from a control to its table rows, and from
 * each row to the action its field holds at that moment. The constructor creates the actions
 * before it applies a keyboard scheme, because binding writes into them; it binds no gamepad,
 * which takes a later call.
 */
#include "Controls.h"

#include <array>
#include <string>

#include "ClientPrefs.h"
#include "KeyMap.h"
#include "core/Trace.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/actions/FlxInputDevice.h"

namespace {

using S = FlxInputState;
using C = Control;
using Spec = Controls::ActionSpec;

constexpr S HELD = S::PRESSED;
constexpr S PRESS = S::JUST_PRESSED;
constexpr S RELEASE = S::JUST_RELEASED;

// Row order matters twice: the constructor adds the actions to the set in this order, and a
// direction's held, pressed and released rows are visited in this order when binding. The trigger
// column decides when an action fires, so one key for NOTE_LEFT is added to three actions, each
// with its own state.
const std::array<Spec, 28> kActions = {{
    {"UI_UP", "_ui_up", "ui_up", &Controls::_ui_up, C::UI_UP, HELD},
    {"UI_LEFT", "_ui_left", "ui_left", &Controls::_ui_left, C::UI_LEFT, HELD},
    {"UI_RIGHT", "_ui_right", "ui_right", &Controls::_ui_right, C::UI_RIGHT, HELD},
    {"UI_DOWN", "_ui_down", "ui_down", &Controls::_ui_down, C::UI_DOWN, HELD},
    {"UI_UP_P", "_ui_upP", "ui_up-press", &Controls::_ui_upP, C::UI_UP, PRESS},
    {"UI_LEFT_P", "_ui_leftP", "ui_left-press", &Controls::_ui_leftP, C::UI_LEFT, PRESS},
    {"UI_RIGHT_P", "_ui_rightP", "ui_right-press", &Controls::_ui_rightP, C::UI_RIGHT, PRESS},
    {"UI_DOWN_P", "_ui_downP", "ui_down-press", &Controls::_ui_downP, C::UI_DOWN, PRESS},
    {"UI_UP_R", "_ui_upR", "ui_up-release", &Controls::_ui_upR, C::UI_UP, RELEASE},
    {"UI_LEFT_R", "_ui_leftR", "ui_left-release", &Controls::_ui_leftR, C::UI_LEFT, RELEASE},
    {"UI_RIGHT_R", "_ui_rightR", "ui_right-release", &Controls::_ui_rightR, C::UI_RIGHT, RELEASE},
    {"UI_DOWN_R", "_ui_downR", "ui_down-release", &Controls::_ui_downR, C::UI_DOWN, RELEASE},
    {"NOTE_UP", "_note_up", "note_up", &Controls::_note_up, C::NOTE_UP, HELD},
    {"NOTE_LEFT", "_note_left", "note_left", &Controls::_note_left, C::NOTE_LEFT, HELD},
    {"NOTE_RIGHT", "_note_right", "note_right", &Controls::_note_right, C::NOTE_RIGHT, HELD},
    {"NOTE_DOWN", "_note_down", "note_down", &Controls::_note_down, C::NOTE_DOWN, HELD},
    {"NOTE_UP_P", "_note_upP", "note_up-press", &Controls::_note_upP, C::NOTE_UP, PRESS},
    {"NOTE_LEFT_P", "_note_leftP", "note_left-press", &Controls::_note_leftP, C::NOTE_LEFT, PRESS},
    {"NOTE_RIGHT_P", "_note_rightP", "note_right-press", &Controls::_note_rightP, C::NOTE_RIGHT, PRESS},
    {"NOTE_DOWN_P", "_note_downP", "note_down-press", &Controls::_note_downP, C::NOTE_DOWN, PRESS},
    {"NOTE_UP_R", "_note_upR", "note_up-release", &Controls::_note_upR, C::NOTE_UP, RELEASE},
    {"NOTE_LEFT_R", "_note_leftR", "note_left-release", &Controls::_note_leftR, C::NOTE_LEFT, RELEASE},
    {"NOTE_RIGHT_R", "_note_rightR", "note_right-release", &Controls::_note_rightR, C::NOTE_RIGHT, RELEASE},
    {"NOTE_DOWN_R", "_note_downR", "note_down-release", &Controls::_note_downR, C::NOTE_DOWN, RELEASE},
    {"ACCEPT", "_accept", "accept", &Controls::_accept, C::ACCEPT, PRESS},
    {"BACK", "_back", "back", &Controls::_back, C::BACK, PRESS},
    {"PAUSE", "_pause", "pause", &Controls::_pause, C::PAUSE, PRESS},
    {"RESET", "_reset", "reset", &Controls::_reset, C::RESET, PRESS},
}};

// The Solo scheme: key-map entry per control, in binding order.
const std::pair<const char*, Control> kSoloEntries[] = {
    {"ui_up", C::UI_UP},         {"ui_down", C::UI_DOWN},       {"ui_left", C::UI_LEFT},
    {"ui_right", C::UI_RIGHT},   {"note_up", C::NOTE_UP},       {"note_down", C::NOTE_DOWN},
    {"note_left", C::NOTE_LEFT}, {"note_right", C::NOTE_RIGHT}, {"accept", C::ACCEPT},
    {"back", C::BACK},           {"pause", C::PAUSE},           {"reset", C::RESET},
};

// The default gamepad table: buttons per control, in binding order.
struct GamepadRow {
    Control control;
    std::vector<int> buttons;
};

// Built on the first call and shared by reference afterwards. A button may stand in several rows:
// START is bound to both ACCEPT and PAUSE, so one press reaches both actions.
const std::vector<GamepadRow>& defaultGamepadTable() {
    using B = FlxGamepadInputID;
    static const std::vector<GamepadRow> table = {
        {C::ACCEPT, {B::A, B::START}},
        {C::BACK, {B::B}},
        {C::UI_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}},
        {C::UI_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN}},
        {C::UI_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT}},
        {C::UI_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT}},
        {C::NOTE_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP, B::RIGHT_STICK_DIGITAL_UP, B::Y}},
        {C::NOTE_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN, B::RIGHT_STICK_DIGITAL_DOWN, B::A}},
        {C::NOTE_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT, B::RIGHT_STICK_DIGITAL_LEFT, B::X}},
        {C::NOTE_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT, B::RIGHT_STICK_DIGITAL_RIGHT, B::B}},
        {C::PAUSE, {B::START}},
        {C::RESET, {B::LEFT_STICK_CLICK}},
    };
    return table;
}

// The settings' live key map.
Value liveKeyMap() { return Value(ClientPrefs::keyBinds); }

// The column is a pointer to member, so one search serves both property and field names. The match
// is exact, and the returned row stays valid because the table is a constant that lives as long as
// the program.
const Spec* findSpec(std::string_view name, std::string_view Spec::*column) {
    for (const Spec& spec : kActions)
        if (spec.*column == name) return &spec;
    return nullptr;
}

}  // namespace

std::span<const Controls::ActionSpec> Controls::actionTable() { return kActions; }

// Reads the settings' key map at construction. The key codes are handed to the actions then, so a
// later edit of the settings needs the scheme applied again.
Controls::Controls(std::string name, KeyboardScheme scheme) : Controls(std::move(name), scheme, liveKeyMap()) {}

Controls::Controls(std::string name, KeyboardScheme scheme, const Value& keyMap) : FlxActionSet(std::move(name)) {
    for (const Spec& spec : kActions) this->*spec.member = makeRef<FlxActionDigital>(std::string(spec.actionName));
    for (const Spec& spec : kActions) add(this->*spec.member);
    // Filled from the set's own list, so this has to follow the adds. At this point the field, the
    // list and byName all refer to the same action.
    for (const auto& action : digitalActions) byName.set(action->name, action);
    // No reset is needed, as the actions were just created and hold no keyboard inputs yet.
    setKeyboardScheme(scheme, false, keyMap);
}

std::optional<bool> Controls::getProperty(std::string_view property) {
    const Spec* spec = findSpec(property, &Spec::property);
    // An empty result marks an unknown name, which keeps it apart from a known property that reads
    // false.
    if (!spec) return std::nullopt;
    return checked(this->*spec->member);
}

Ref<FlxActionDigital> Controls::getActionField(std::string_view field) const {
    const Spec* spec = findSpec(field, &Spec::field);
    return spec ? this->*spec->member : nullptr;
}

// Swaps the field alone. The property and later bindings use the new action, while byName and the
// set's action list keep the former one. Null is accepted: the property then reads false and
// binding skips the row.
bool Controls::setActionField(std::string_view field, const Ref<FlxActionDigital>& action) {
    const Spec* spec = findSpec(field, &Spec::field);
    if (!spec) return false;
    this->*spec->member = action;
    return true;
}

void Controls::forEachBound(Control control, const std::function<void(FlxActionDigital&, FlxInputState)>& fn) {
    for (const Spec& spec : kActions) {
        if (spec.control != control) continue;
        // The field itself: a script may have replaced the action by name.
        if (const Ref<FlxActionDigital>& action = this->*spec.member) fn(*action, spec.trigger);
    }
}

// Adds each key once per table row of the control, with that row's trigger state. Keys {65, -1} on
// NOTE_LEFT give three addKey calls for 65 and none for -1.
void Controls::bindKeys(Control control, const std::vector<int>& keys) {
    forEachBound(control, [&](FlxActionDigital& action, FlxInputState state) {
        for (int key : keys)
            if (key != -1) action.addKey(key, state);
    });
}

// Walks the set's action list, not the fields, and skips null entries in it.
void Controls::removeKeyboard() {
    for (const auto& action : digitalActions) {
        if (!action) continue;
        auto& inputs = action->inputs;
        // Last to first, so removing never skips an input.
        for (std::size_t i = inputs.size(); i-- > 0;) {
            // A reference of its own, not one into the list, so the input stays valid while remove
            // takes it out of that list.
            Ref<FlxActionInput> input = inputs[i];
            if (input && input->device == FlxInputDevice::KEYBOARD) action->remove(input);
        }
    }
}

// A second call with the same id records it again and binds its buttons again, as nothing here
// looks for an earlier entry.
void Controls::addDefaultGamepad(int id) {
    gamepadsAdded.push_back(id);
    for (const GamepadRow& row : defaultGamepadTable()) bindButtons(row.control, id, row.buttons);
}

// The id goes along with each button, tying the input to that one pad. NOTE_UP has four default
// buttons and three rows, so it receives twelve inputs, four on each action.
void Controls::bindButtons(Control control, int id, const std::vector<int>& buttons) {
    forEachBound(control, [&](FlxActionDigital& action, FlxInputState state) {
        for (int button : buttons) action.addGamepad(button, state, id);
    });
}

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    setKeyboardScheme(scheme, reset, liveKeyMap());
}

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset, const Value& keyMap) {
    // Clearing must come before binding, or the new keys would be removed too. Without reset the
    // scheme's keys are added to those already bound.
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    // Any scheme other than Solo binds no keys here, so applying one with reset leaves the listed
    // actions without keyboard inputs.
    if (scheme == KeyboardScheme::Solo) bindSolo(keyMap);
}

// Looks up each control's key list by its entry name, so the names in kSoloEntries must match the
// key map's own names.
void Controls::bindSolo(const Value& keyMap) {
    for (const auto& [entryName, control] : kSoloEntries) {
        std::optional<std::vector<int>> keys = KeyMap::entry(keyMap, entryName);
        if (!keys) {
            // A broken entry binds nothing for its control; the others still bind.
            Log::engine(std::string("key map entry \"") + entryName + "\" is not a list of key codes");
            continue;
        }
        bindKeys(control, *keys);
    }
}

void Controls::update() { FlxActionSet::update(); }
