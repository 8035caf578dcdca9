/*
 * Shows the key bindings as a list with two keys per action and lets the player replace them. Each
 * optionShit row is a heading or spacer (one string), a binding (label and action) or the reset
 * row, and grpOptions holds one label per row at the same index. update either waits for a new
 * key, while rebindingKey is set, or handles movement. New keys go into ClientPrefs::keyBinds at
 * once and the key texts are rebuilt from there, but reloadControls is called only when the player
 * leaves with BACK.
 */
#include "options/ControlsSubState.h"

#include "Alphabet.h"
#include "AttachedText.h"
#include "ClientPrefs.h"
#include "InputFormatter.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "options/OptionsBackground.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "options/OptionRowInput.h"

// These are static, so the row and column outlive the page and are there when it is opened again.
// A negative curSelected means no row has been chosen yet.
int ControlsSubState::curSelected = -1;
bool ControlsSubState::curAlt = false;
// Both the label of the reset row and the way isResetRow recognises it. A new value set while a
// page is open no longer matches the row already built.
std::string ControlsSubState::defaultKey = "Reset to Default Keys";

// The {false} and {0} are default arguments for calls by name.
REFLECT_CLASS(ControlsSubState, "options.ControlsSubState", MusicBeatSubstate) {
    c.staticField("curSelected", &ControlsSubState::curSelected);
    c.staticField("curAlt", &ControlsSubState::curAlt);
    c.staticField("defaultKey", &ControlsSubState::defaultKey);
    c.field("bindLength", &ControlsSubState::bindLength);
    c.field("optionShit", &ControlsSubState::optionShit);
    c.field("grpOptions", &ControlsSubState::grpOptions);
    c.field("grpInputs", &ControlsSubState::grpInputs);
    c.field("grpInputsAlt", &ControlsSubState::grpInputsAlt);
    c.field("rebindingKey", &ControlsSubState::rebindingKey);
    c.field("nextAccept", &ControlsSubState::nextAccept);
    c.field("bindingTime", &ControlsSubState::bindingTime);
    c.method("unselectableCheck", &ControlsSubState::unselectableCheck, {false});
    c.method("getInputTextNum", &ControlsSubState::getInputTextNum);
    c.method("addBindTexts", &ControlsSubState::addBindTexts);
    c.method("changeSelection", &ControlsSubState::changeSelection, {0});
    c.method("changeAlt", &ControlsSubState::changeAlt);
    c.method("reloadKeys", &ControlsSubState::reloadKeys);
}

// Puts the static fields back to their starting values, since they would otherwise carry over from
// one page to the next.
void ControlsSubState::resetForTests() {
    curSelected = -1;
    curAlt = false;
    defaultKey = "Reset to Default Keys";
}

ControlsSubState::ControlsSubState()
    : optionShit{{"NOTES"},
                 {"Left", "note_left"},
                 {"Down", "note_down"},
                 {"Up", "note_up"},
                 {"Right", "note_right"},
                 {""},
                 {"UI"},
                 {"Left", "ui_left"},
                 {"Down", "ui_down"},
                 {"Up", "ui_up"},
                 {"Right", "ui_right"},
                 {""},
                 {"Reset", "reset"},
                 {"Accept", "accept"},
                 {"Back", "back"},
                 {"Pause", "pause"},
                 {""},
                 {"VOLUME"},
                 {"Mute", "volume_mute"},
                 {"Up", "volume_up"},
                 {"Down", "volume_down"},
                 {""},
                 {"DEBUG"},
                 {"Key 1", "debug_1"},
                 {"Key 2", "debug_2"}} {
    add(OptionsBackground::make());

    grpOptions = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    // The reset row goes in before the loop so that it gets a label like the others. With the
    // spacer it makes 27 rows, the reset row being 26.
    optionShit.push_back({""});
    optionShit.push_back({defaultKey});

    for (int i = 0; i < static_cast<int>(optionShit.size()); ++i) {
        // With true the reset row counts as unselectable too, so it is centred and gets no key
        // texts.
        const bool centred = unselectableCheck(i, true);
        auto text = makeRef<Alphabet>(0, 10 * i, optionShit[static_cast<std::size_t>(i)][0],
                                      !centred || isResetRow(i), false);
        text->isMenuItem = true;
        if (centred) {
            text->screenCenter(FlxAxes::X);
            text->forceX = text->x;
            text->yAdd = -55;
        } else {
            text->forceX = 200;
        }
        text->yMult = 60;
        text->targetY = i;
        grpOptions->add(text);
        if (!centred) {
            addBindTexts(text, i);
            ++bindLength;
            // On the first opening this picks row 1, the first binding after the NOTES heading.
            // Later openings keep the stored row.
            if (curSelected < 0) curSelected = i;
        }
    }
    changeSelection(0);
}

bool ControlsSubState::isResetRow(int num) const {
    return num >= 0 && num < static_cast<int>(optionShit.size()) &&
           optionShit[static_cast<std::size_t>(num)][0] == defaultKey;
}

// A number out of range counts as unselectable. The reset row has a single string, so it must be
// caught before the size test; the flag tells whether it counts as unselectable (true, for layout)
// or not (false, for moving).
bool ControlsSubState::unselectableCheck(int num, bool checkDefaultKey) const {
    if (num < 0 || num >= static_cast<int>(optionShit.size())) return true;
    if (isResetRow(num)) return checkDefaultKey;
    return optionShit[static_cast<std::size_t>(num)].size() < 2;
}

// Turns the selected row into an index into grpInputs or grpInputsAlt by counting the bindings
// above it. For row 7 (UI Left) rows 1 to 4 count, giving 4. This holds because addBindTexts runs
// in row order.
int ControlsSubState::getInputTextNum() const {
    int num = 0;
    for (int i = 0; i < curSelected && i < static_cast<int>(optionShit.size()); ++i)
        if (optionShit[static_cast<std::size_t>(i)].size() > 1) ++num;
    return num;
}

// The result has exactly two entries whatever is stored: a missing list, a short one or an entry
// that is no number leaves NONE. A list with one key gives that key and NONE.
std::vector<int> ControlsSubState::keysOf(const std::string& action) {
    ArrayRef list = ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(Value(action)).asArray() : nullptr;
    std::vector<int> keys = {FlxKey::NONE, FlxKey::NONE};
    for (std::size_t slot = 0; list && slot < 2 && slot < list->size(); ++slot)
        if (list->at(slot).isNumber()) keys[slot] = list->at(slot).toInt();
    return keys;
}

void ControlsSubState::addBindTexts(const Ref<Alphabet>& optionText, int num) {
    if (!optionText || num < 0 || num >= static_cast<int>(optionShit.size())) return;
    const auto& row = optionShit[static_cast<std::size_t>(num)];
    const std::vector<int> keys = keysOf(row.size() > 1 ? row[1] : "");
    auto makeText = [&](int key, double offsetX) {
        auto text = makeRef<AttachedText>(InputFormatter::getKeyName(key), offsetX, -55);
        text->setPosition(optionText->x + offsetX, optionText->y - 55);
        text->sprTracker = optionText;
        text->copyAlpha = false;
        add(text);
        return text;
    };
    // Both lists grow together, so one index means the same row in each.
    grpInputs.push_back(makeText(keys[0], 400));
    grpInputsAlt.push_back(makeText(keys[1], 650));
}

// Finds a key text by the label it follows, not by index. The reset row has none and gives null.
Ref<AttachedText> ControlsSubState::textFollowing(const std::vector<Ref<AttachedText>>& texts,
                                                  const Ref<Alphabet>& row) {
    for (const auto& text : texts)
        if (text && row && text->sprTracker == row) return text;
    return nullptr;
}

// Moves by change, then keeps going one way until a row can be selected, wrapping at the ends.
// Down from row 4 passes the spacer 5 and heading 6 and stops at 7; up from row 1 passes 0 and
// wraps to 26. With 0 a selectable row stays put.
void ControlsSubState::changeSelection(int change) {
    const int count = static_cast<int>(optionShit.size());
    // A stored row that cannot be selected moves on downwards.
    const int direction = change != 0 ? change : 1;
    int step = change;
    // The bound ends the search even if no row can be selected.
    for (int tries = 0; tries <= count; ++tries) {
        curSelected += step;
        if (curSelected < 0) curSelected = count - 1;
        if (curSelected >= count) curSelected = 0;
        if (!unselectableCheck(curSelected)) break;
        step = direction;
    }
    showSelection();
    OptionRowInput::playSound("scrollMenu");
}

void ControlsSubState::showSelection() {
    // Dims all key texts first, so only the one in the selected row and current column ends up
    // bright.
    for (const auto& text : grpInputs) text->setAlpha(0.6);
    for (const auto& text : grpInputsAlt) text->setAlpha(0.6);
    int index = 0;
    for (const auto& row : grpOptions->members) {
        if (!row) continue;
        // The distance from the selected row, which is therefore the one at 0.
        row->targetY = index - curSelected;
        if (!unselectableCheck(index)) {
            row->setAlpha(0.6);
            if (row->targetY == 0) {
                row->setAlpha(1);
                if (Ref<AttachedText> key = textFollowing(curAlt ? grpInputsAlt : grpInputs, row)) key->setAlpha(1);
            }
        }
        ++index;
    }
}

void ControlsSubState::changeAlt() {
    // Flipped first, since the alphas below follow the new column. On the reset row there are no
    // texts, so only the flag changes.
    curAlt = !curAlt;
    Ref<Alphabet> row = curSelected >= 0 && curSelected < static_cast<int>(grpOptions->members.size())
                            ? grpOptions->members[static_cast<std::size_t>(curSelected)]
                            : nullptr;
    if (Ref<AttachedText> first = textFollowing(grpInputs, row)) first->setAlpha(curAlt ? 0.6 : 1);
    if (Ref<AttachedText> second = textFollowing(grpInputsAlt, row)) second->setAlpha(curAlt ? 1 : 0.6);
    OptionRowInput::playSound("scrollMenu");
}

void ControlsSubState::reloadKeys() {
    for (auto* texts : {&grpInputs, &grpInputsAlt}) {
        while (!texts->empty()) {
            // This reference keeps the text alive after it is erased from the list, until it has
            // been removed and destroyed.
            Ref<AttachedText> text = texts->front();
            text->kill();
            texts->erase(texts->begin());
            remove(text, true);
            text->destroy();
        }
    }
    Log::trace("Reloaded keys: " + Json::stringify(Value(ClientPrefs::keyBinds)));
    int index = 0;
    for (const auto& row : grpOptions->members) {
        // Rebuilding in row order keeps the lists in step with getInputTextNum. The new texts have
        // no alpha set yet, which is why showSelection follows.
        if (row && !unselectableCheck(index, true)) addBindTexts(row, index);
        ++index;
    }
    showSelection();
}

// Needs curSelected on a binding row, as it reads the action unchecked; update ensures this before
// it sets rebindingKey.
void ControlsSubState::rebind(int key) {
    const std::string& action = optionShit[static_cast<std::size_t>(curSelected)][1];
    std::vector<int> keys = keysOf(action);
    const std::size_t slot = curAlt ? 1 : 0;
    const std::size_t other = 1 - slot;
    keys[slot] = key;
    // One action can't hold the same key twice: with keys 65 and 37, setting the second to 65
    // leaves NONE and 65. Other actions are not compared.
    if (keys[other] == keys[slot]) keys[other] = FlxKey::NONE;
    if (!ClientPrefs::keyBinds) ClientPrefs::keyBinds = ValueMap::make();
    ClientPrefs::keyBinds->set(Value(action), ValueArray::make({keys[0], keys[1]}));
    reloadKeys();
    OptionRowInput::playSound("confirmMenu");
    rebindingKey = false;
}

void ControlsSubState::resetToDefaultKeys() {
    // Without a start-up copy (no game root) the keys as the game ships them.
    MapRef defaults = ClientPrefs::defaultKeys ? ClientPrefs::defaultKeys : ClientPrefs::builtInKeyBinds();
    // A new map with new lists, because rebind writes into keyBinds and would otherwise change the
    // defaults themselves.
    auto copy = ValueMap::make();
    for (const auto& [action, keys] : defaults->entries()) {
        ArrayRef list = keys.asArray();
        copy->set(action, list ? Value(ValueArray::make(list->items)) : keys);
    }
    ClientPrefs::keyBinds = copy;
    reloadKeys();
    changeSelection(0);
    OptionRowInput::playSound("confirmMenu");
}

void ControlsSubState::update(double elapsed) {
    Ref<Controls> input = controls();
    // While waiting, the menu keys are not handled, so even the BACK key is taken as the new
    // binding.
    if (rebindingKey) {
        const int key = FlxG::keys ? FlxG::keys->firstJustPressed() : FlxKey::NONE;
        if (key != FlxKey::NONE) rebind(key);
        bindingTime += elapsed;
        // After more than five seconds without a key the wait ends, the hidden text comes back and
        // the binding stays as it was.
        if (bindingTime > 5) {
            const auto& texts = curAlt ? grpInputsAlt : grpInputs;
            const int num = getInputTextNum();
            if (num >= 0 && num < static_cast<int>(texts.size())) texts[static_cast<std::size_t>(num)]->setAlpha(1);
            OptionRowInput::playSound("scrollMenu");
            rebindingKey = false;
            bindingTime = 0;
        }
    } else if (input) {
        if (input->get_UI_UP_P()) changeSelection(-1);
        if (input->get_UI_DOWN_P()) changeSelection(1);
        if (input->get_UI_LEFT_P() || input->get_UI_RIGHT_P()) changeAlt();
        if (input->get_BACK()) {
            ClientPrefs::reloadControls();
            close();
            OptionRowInput::playSound("cancelMenu");
        }
        if (input->get_ACCEPT() && nextAccept <= 0) {
            if (isResetRow(curSelected)) {
                resetToDefaultKeys();
            } else if (!unselectableCheck(curSelected)) {
                // The wait starts with the next update, so the press that accepted the row isn't
                // read as the new key in this one.
                bindingTime = 0;
                rebindingKey = true;
                const auto& texts = curAlt ? grpInputsAlt : grpInputs;
                const int num = getInputTextNum();
                // Hides the old key during the wait. A successful rebind needs no undoing, since
                // reloadKeys replaces the text.
                if (num >= 0 && num < static_cast<int>(texts.size())) texts[static_cast<std::size_t>(num)]->setAlpha(0);
                OptionRowInput::playSound("scrollMenu");
            }
        }
    }
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void ControlsSubState::destroy() {
    if (destroyed()) return;
    // The lists only hold extra references; the texts were also added to the substate itself.
    grpInputs.clear();
    grpInputsAlt.clear();
    MusicBeatSubstate::destroy();
}
