#pragma once
// One player's input actions. Screens read menu and note input only through
// the 28 read-only properties below (held, pressed this frame, released this
// frame; ACCEPT, BACK, PAUSE and RESET pressed this frame), never by key.
// Each property asks its action, which answers once per frame: reading it
// again in the same frame gives the same answer.
//
// Keys come from the keyboard scheme (setKeyboardScheme), buttons from the
// default gamepad table (addDefaultGamepad); both drive the same actions.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"
#include "KeyboardScheme.h"
#include "TrackedMap.h"
#include "core/Value.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/actions/FlxActionDigital.h"
#include "flixel/input/actions/FlxActionSet.h"

class Controls : public FlxActionSet {
public:
    REFLECTED_CLASS()

    using ActionField = Ref<FlxActionDigital> Controls::*;

    // One row of the action table: the property screens read, the field
    // holding the action, the action's name, its control and trigger state.
    struct ActionSpec {
        std::string_view property;
        std::string_view field;
        std::string_view actionName;
        ActionField member;
        Control control;
        FlxInputState trigger;
    };
    // The 28 actions in the order of the set's action list.
    static std::span<const ActionSpec> actionTable();

    // Builds the 28 actions and binds the scheme's keys (reset off) from the
    // settings' key map.
    explicit Controls(std::string name, KeyboardScheme scheme = KeyboardScheme::None);
    // The same, with the scheme's keys taken from keyMap.
    Controls(std::string name, KeyboardScheme scheme, const Value& keyMap);

    // Action fields, in declaration order (the order of the action list).
    Ref<FlxActionDigital> _ui_up, _ui_left, _ui_right, _ui_down;
    Ref<FlxActionDigital> _ui_upP, _ui_leftP, _ui_rightP, _ui_downP;
    Ref<FlxActionDigital> _ui_upR, _ui_leftR, _ui_rightR, _ui_downR;
    Ref<FlxActionDigital> _note_up, _note_left, _note_right, _note_down;
    Ref<FlxActionDigital> _note_upP, _note_leftP, _note_rightP, _note_downP;
    Ref<FlxActionDigital> _note_upR, _note_leftR, _note_rightR, _note_downR;
    Ref<FlxActionDigital> _accept, _back, _pause, _reset;

    // Every action by its name ("ui_up", "note_left-press", "accept" ...).
    TrackedMap<Ref<FlxActionDigital>> byName;
    // Ids of the gamepads whose default buttons were bound, once per binding.
    std::vector<int> gamepadsAdded;
    // The scheme last applied.
    KeyboardScheme keyboardScheme = KeyboardScheme::None;

    // The properties (each also as get_<NAME>, the name scripts know).
    bool get_UI_UP() { return checked(_ui_up); }
    bool get_UI_LEFT() { return checked(_ui_left); }
    bool get_UI_RIGHT() { return checked(_ui_right); }
    bool get_UI_DOWN() { return checked(_ui_down); }
    bool get_UI_UP_P() { return checked(_ui_upP); }
    bool get_UI_LEFT_P() { return checked(_ui_leftP); }
    bool get_UI_RIGHT_P() { return checked(_ui_rightP); }
    bool get_UI_DOWN_P() { return checked(_ui_downP); }
    bool get_UI_UP_R() { return checked(_ui_upR); }
    bool get_UI_LEFT_R() { return checked(_ui_leftR); }
    bool get_UI_RIGHT_R() { return checked(_ui_rightR); }
    bool get_UI_DOWN_R() { return checked(_ui_downR); }
    bool get_NOTE_UP() { return checked(_note_up); }
    bool get_NOTE_LEFT() { return checked(_note_left); }
    bool get_NOTE_RIGHT() { return checked(_note_right); }
    bool get_NOTE_DOWN() { return checked(_note_down); }
    bool get_NOTE_UP_P() { return checked(_note_upP); }
    bool get_NOTE_LEFT_P() { return checked(_note_leftP); }
    bool get_NOTE_RIGHT_P() { return checked(_note_rightP); }
    bool get_NOTE_DOWN_P() { return checked(_note_downP); }
    bool get_NOTE_UP_R() { return checked(_note_upR); }
    bool get_NOTE_LEFT_R() { return checked(_note_leftR); }
    bool get_NOTE_RIGHT_R() { return checked(_note_rightR); }
    bool get_NOTE_DOWN_R() { return checked(_note_downR); }
    bool get_ACCEPT() { return checked(_accept); }
    bool get_BACK() { return checked(_back); }
    bool get_PAUSE() { return checked(_pause); }
    bool get_RESET() { return checked(_reset); }

    bool UI_UP() { return get_UI_UP(); }
    bool UI_LEFT() { return get_UI_LEFT(); }
    bool UI_RIGHT() { return get_UI_RIGHT(); }
    bool UI_DOWN() { return get_UI_DOWN(); }
    bool UI_UP_P() { return get_UI_UP_P(); }
    bool UI_LEFT_P() { return get_UI_LEFT_P(); }
    bool UI_RIGHT_P() { return get_UI_RIGHT_P(); }
    bool UI_DOWN_P() { return get_UI_DOWN_P(); }
    bool UI_UP_R() { return get_UI_UP_R(); }
    bool UI_LEFT_R() { return get_UI_LEFT_R(); }
    bool UI_RIGHT_R() { return get_UI_RIGHT_R(); }
    bool UI_DOWN_R() { return get_UI_DOWN_R(); }
    bool NOTE_UP() { return get_NOTE_UP(); }
    bool NOTE_LEFT() { return get_NOTE_LEFT(); }
    bool NOTE_RIGHT() { return get_NOTE_RIGHT(); }
    bool NOTE_DOWN() { return get_NOTE_DOWN(); }
    bool NOTE_UP_P() { return get_NOTE_UP_P(); }
    bool NOTE_LEFT_P() { return get_NOTE_LEFT_P(); }
    bool NOTE_RIGHT_P() { return get_NOTE_RIGHT_P(); }
    bool NOTE_DOWN_P() { return get_NOTE_DOWN_P(); }
    bool NOTE_UP_R() { return get_NOTE_UP_R(); }
    bool NOTE_LEFT_R() { return get_NOTE_LEFT_R(); }
    bool NOTE_RIGHT_R() { return get_NOTE_RIGHT_R(); }
    bool NOTE_DOWN_R() { return get_NOTE_DOWN_R(); }
    bool ACCEPT() { return get_ACCEPT(); }
    bool BACK() { return get_BACK(); }
    bool PAUSE() { return get_PAUSE(); }
    bool RESET() { return get_RESET(); }

    // A property read by its name ("NOTE_LEFT_P"); null for any other name.
    std::optional<bool> getProperty(std::string_view property);
    // The action held in the field of that name ("_note_leftP"), or null.
    Ref<FlxActionDigital> getActionField(std::string_view field) const;
    // Replaces the action in the field of that name; false for other names.
    bool setActionField(std::string_view field, const Ref<FlxActionDigital>& action);

    // Calls fn once per (action, trigger state) pair of the control, in the
    // order of the control table: held, pressed, released for a direction;
    // the single pressed action for ACCEPT, BACK, PAUSE and RESET.
    void forEachBound(Control control, const std::function<void(FlxActionDigital&, FlxInputState)>& fn);

    // Every code except -1 becomes a keyboard input on each pair of the control.
    void bindKeys(Control control, const std::vector<int>& keys);
    // Every keyboard input leaves every action; gamepad inputs stay.
    void removeKeyboard();

    // The default gamepad table, for the pad with that id.
    void addDefaultGamepad(int id);
    // Every button becomes a gamepad input (for that pad) on each pair of the control.
    void bindButtons(Control control, int id, const std::vector<int>& buttons);

    // Clears the keyboard inputs (when reset) and binds the scheme's keys from
    // the settings' key map of this moment (ClientPrefs.keyBinds) or from the
    // one given (a Map or Record of key-code lists). A missing or malformed
    // entry binds nothing for its control.
    void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
    void setKeyboardScheme(KeyboardScheme scheme, bool reset, const Value& keyMap);

    // Adds nothing to the action set's update.
    void update() override;

private:
    // A field replaced by name with null reads false.
    static bool checked(const Ref<FlxActionDigital>& action) { return action && action->check(); }
    void bindSolo(const Value& keyMap);
};
