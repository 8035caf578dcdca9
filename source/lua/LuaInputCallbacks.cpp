/*
 * Answers a script's questions about the mouse and keys. The six button and key callbacks differ
 * only in the Moment they pass to the shared mouseButton or key, and the two position callbacks
 * share mouseOn. Nothing is stored here: each answer comes from FlxG or the running play state at
 * the time of the call. When the source asked is absent, the answer is false or 0.
 */
#include "lua/LuaInputCallbacks.h"

#include <array>
#include <optional>
#include <string>

#include "PlayState.h"
#include "TambleLua.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "lua/LuaArgs.h"

namespace {

// Which of the three questions a callback asks; it picks the mouse method, the KeyRow column or
// the FlxInputState.
enum class Moment { JustPressed, Held, JustReleased };

// Button 0 left, 1 middle, 2 right: "middle" and "right" exactly, anything
// else the left one.
int buttonNamed(const LuaArgs& args) {
    // A missing argument is an empty optional, which equals neither name, so it means the left
    // button too.
    std::optional<std::string> name = args.text(0);
    if (name == "middle") return 1;
    if (name == "right") return 2;
    return 0;
}

bool mouseButton(const LuaArgs& args, Moment moment) {
    const Ref<FlxMouse>& mouse = FlxG::mouse;
    if (!mouse) return false;
    // The numbers only link buttonNamed to this switch; a new button needs a case here, or it
    // reads as the left one.
    switch (buttonNamed(args)) {
        case 1:
            return moment == Moment::JustPressed ? mouse->justPressedMiddle()
                   : moment == Moment::Held      ? mouse->pressedMiddle()
                                                 : mouse->justReleasedMiddle();
        case 2:
            return moment == Moment::JustPressed ? mouse->justPressedRight()
                   : moment == Moment::Held      ? mouse->pressedRight()
                                                 : mouse->justReleasedRight();
        default:
            return moment == Moment::JustPressed ? mouse->justPressed()
                   : moment == Moment::Held      ? mouse->pressed()
                                                 : mouse->justReleased();
    }
}

// A key name and the control action each callback reads for it (null:
// always false).
struct KeyRow {
    // Compared exactly with the script's text, so it must not be null.
    const char* name;
    const char* justPressed;
    const char* held;
    const char* justReleased;
};

// The size must match the number of rows: a spare row would hold a null name, which key would then
// compare with. The last four rows have only a press action, so keyPressed("accept") is false even
// while the key is down.
constexpr std::array<KeyRow, 8> kKeys{{
    {"left", "NOTE_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_R"},
    {"down", "NOTE_DOWN_P", "NOTE_DOWN", "NOTE_DOWN_R"},
    {"up", "NOTE_UP_P", "NOTE_UP", "NOTE_UP_R"},
    {"right", "NOTE_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_R"},
    {"accept", "ACCEPT", nullptr, nullptr},
    {"back", "BACK", nullptr, nullptr},
    {"pause", "PAUSE", nullptr, nullptr},
    {"reset", "RESET", nullptr, nullptr},
}};

// Asks the keyboard directly, with no control action in between.
bool spaceKey(Moment moment) {
    const Ref<FlxKeyboard>& keys = FlxG::keys;
    if (!keys) return false;
    FlxInputState asked = moment == Moment::JustPressed ? FlxInputState::JUST_PRESSED
                          : moment == Moment::Held      ? FlxInputState::PRESSED
                                                        : FlxInputState::JUST_RELEASED;
    return keys->checkStatus(FlxKey::SPACE, asked);
}

// Names are compared exactly: "Left" or "SPACE" name no key.
bool key(const LuaArgs& args, Moment moment) {
    std::optional<std::string> name = args.text(0);
    if (!name) return false;
    // Handled before the play state is needed, so space also answers when no play state is
    // running.
    if (*name == "space") return spaceKey(moment);
    auto state = PlayState::instance.lock();
    if (!state) return false;
    for (const KeyRow& row : kKeys) {
        if (*name != row.name) continue;
        // For example, keyReleased("left") picks "NOTE_LEFT_R" and keyPressed("left") picks
        // "NOTE_LEFT".
        const char* action = moment == Moment::JustPressed ? row.justPressed
                             : moment == Moment::Held      ? row.held
                                                           : row.justReleased;
        // The null test comes first, so getControl is not called for a column without an action.
        // The first matching row settles the answer.
        return action && state->getControl(action);
    }
    return false;
}

Ref<FlxPoint> mouseOn(const LuaArgs& args) {
    if (!FlxG::mouse) return nullptr;
    // The position depends on the camera named, so the same pointer can give different numbers for
    // different cameras. Without an argument the name passed is "null".
    return FlxG::mouse->getScreenPosition(TambleLua::cameraFromString(args.text(0, "null")));
}

}  // namespace

Value LuaInputCallbacks::mouseClicked(TambleLua&, const LuaArgs& args) {
    return Value(mouseButton(args, Moment::JustPressed));
}
Value LuaInputCallbacks::mousePressed(TambleLua&, const LuaArgs& args) { return Value(mouseButton(args, Moment::Held)); }
Value LuaInputCallbacks::mouseReleased(TambleLua&, const LuaArgs& args) {
    return Value(mouseButton(args, Moment::JustReleased));
}

Value LuaInputCallbacks::keyJustPressed(TambleLua&, const LuaArgs& args) {
    return Value(key(args, Moment::JustPressed));
}
Value LuaInputCallbacks::keyPressed(TambleLua&, const LuaArgs& args) { return Value(key(args, Moment::Held)); }
Value LuaInputCallbacks::keyReleased(TambleLua&, const LuaArgs& args) {
    return Value(key(args, Moment::JustReleased));
}

Value LuaInputCallbacks::getMouseX(TambleLua&, const LuaArgs& args) {
    auto point = mouseOn(args);
    // With no mouse this reads 0, which a script cannot tell from a pointer really at 0.
    return Value(point ? point->x : 0.0);
}
Value LuaInputCallbacks::getMouseY(TambleLua&, const LuaArgs& args) {
    auto point = mouseOn(args);
    return Value(point ? point->y : 0.0);
}
