/*
 * Keeps the forced focus, the text focus and the queue of typed input in one static service that
 * the widget methods share. Listeners on the game and the stage put text and keys into the queue,
 * and the focused field drains it through typedInput. Widgets are held by weak reference, so a
 * focus keeps no widget alive, and a stale one is dropped when a query finds it. Widget events
 * take a separate path, straight to the current state.
 */
#include "flixel/addons/ui/FlxUI.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "openfl/Stage.h"

namespace {

// Input queued beyond this while no field reads it (a paused game) is dropped.
constexpr std::size_t MAX_TYPED = 256;

struct FocusService {
    WeakRef<FlxBasic> forced;
    WeakRef<FlxBasic> text;
    std::vector<FlxUITypedInput> typed;
    // Where the listeners were added (a new game or stage needs them again).
    WeakRef<Object> hookedGame;
    WeakRef<Object> hookedStage;
    bool textInputOn = false;
};

FocusService& service() {
    static FocusService s;
    return s;
}

void setTextInput(bool on) {
    FocusService& s = service();
    // Without a game the flag is left as it was, so a later call with a game still goes through.
    if (s.textInputOn == on || !FlxG::game) return;
    s.textInputOn = on;
    FlxG::game->setTextInput(on);
}

void queue(FlxUITypedInput input) {
    FocusService& s = service();
    if (!s.text.lock() || s.typed.size() >= MAX_TYPED) return;
    s.typed.push_back(std::move(input));
}

// The key and text listeners that feed the focused field.
void hookInput() {
    FocusService& s = service();
    // The remembered game and stage make each hook happen once for each of them; a second listener
    // would queue the same input twice.
    if (FlxG::game && s.hookedGame.lock() != FlxG::game) {
        s.hookedGame = FlxG::game;
        s.textInputOn = false;  // a new game starts with it off
        FlxG::game->textInputListeners.push_back([](const std::string& text) {
            FlxUITypedInput input;
            input.isText = true;
            input.text = text;
            input.ctrl = FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::PRESSED);
            queue(std::move(input));
        });
    }
    if (Lib::stage && s.hookedStage.lock() != Lib::stage) {
        s.hookedStage = Lib::stage;
        Lib::stage->addEventListener(EventType::KEY_DOWN, [](const Event& event) {
            const auto* key = dynamic_cast<const KeyboardEvent*>(&event);
            if (!key) return;
            FlxUITypedInput input;
            input.key = key->keyCode;
            input.ctrl = key->ctrlKey;
            input.shift = key->shiftKey;
            queue(std::move(input));
        });
    }
}

bool shown(const FlxBasic& field) { return field.exists && field.visible && !field.destroyed(); }

}  // namespace

FlxUI::FlxUI(const Ref<Object>& data, const Ref<FlxUI>& parent) {
    (void)data;
    (void)parent;
}

void FlxUI::event(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) {
    // Held: the handler may switch states.
    Ref<FlxUIState> state = std::dynamic_pointer_cast<FlxUIState>(FlxG::state);
    if (state && !state->destroyed()) state->getEvent(id, sender, data, params);
}

// A new holder replaces the old one unconditionally. A release with a null widget frees the focus
// whoever holds it.
void FlxUI::forceFocus(bool on, const Ref<FlxBasic>& widget) {
    FocusService& s = service();
    if (on) {
        s.forced = widget;
    } else if (!widget || s.forced.lock() == widget) {
        s.forced.reset();
    }
}

Ref<FlxBasic> FlxUI::forcedFocus() {
    Ref<FlxBasic> held = service().forced.lock();
    // A destroyed widget can still be referenced elsewhere, so a live weak reference alone does
    // not prove that the holder is usable.
    if (held && held->destroyed()) {
        service().forced.reset();
        return nullptr;
    }
    return held;
}

bool FlxUI::pressBlocked(const FlxBasic& widget) {
    Ref<FlxBasic> held = forcedFocus();
    return held && !widget.isWithin(held.get());
}

Ref<FlxBasic> FlxUI::textFocus() {
    checkTextFocus();
    return service().text.lock();
}

void FlxUI::setTextFocus(const Ref<FlxBasic>& field) {
    FocusService& s = service();
    Ref<FlxBasic> now = s.text.lock();
    // A hidden or destroyed field is refused, and the present focus stays.
    if (field && !shown(*field)) return;
    if (now == field) {
        setTextInput(field != nullptr);
        return;
    }
    // Input meant for the former field must not reach the new one.
    s.typed.clear();
    s.text = field;
    // Hooking comes first because it resets textInputOn for a new game; after setTextInput, it
    // would mark the input as off while it is on.
    if (field) hookInput();
    setTextInput(field != nullptr);
}

void FlxUI::checkTextFocus() {
    FocusService& s = service();
    Ref<FlxBasic> now = s.text.lock();
    if (now && shown(*now)) return;
    // A freed field leaves only a null reference, so the leftover flag or queue shows that a
    // cleanup is still due.
    if (now || s.textInputOn || !s.typed.empty()) {
        s.text.reset();
        s.typed.clear();
        setTextInput(false);
    }
}

std::vector<FlxUITypedInput>& FlxUI::typedInput() { return service().typed; }

void FlxUI::queueTypedInput(FlxUITypedInput input) { queue(std::move(input)); }

// Tries the cameras in list order and stops at the first hit. The point is converted for each
// camera with the object's scroll factor, so the world position depends on which camera matched.
// On a miss worldX and worldY are not written.
bool FlxUI::pointerOver(const FlxObject& object, double* worldX, double* worldY) {
    if (!FlxG::mouse) return false;
    for (const Ref<FlxCamera>& camera : object.getCameras()) {
        if (!camera || !camera->canDraw()) continue;
        Ref<FlxPoint> p = camera->gameToWorld(FlxG::mouse->screenX, FlxG::mouse->screenY, object.scrollFactor->x,
                                              object.scrollFactor->y);
        if (!object.overlapsPoint(p->x, p->y)) continue;
        if (worldX) *worldX = p->x;
        if (worldY) *worldY = p->y;
        return true;
    }
    return false;
}
