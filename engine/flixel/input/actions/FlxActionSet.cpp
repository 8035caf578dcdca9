/*
 * Holds digital and analog actions in two lists without duplicates and evaluates them together.
 * update() does nothing once active is false, which is also the state destroy() leaves behind.
 */
#include "flixel/input/actions/FlxActionSet.h"

#include <algorithm>

#include "flixel/input/actions/FlxActionAnalog.h"
#include "flixel/input/actions/FlxActionDigital.h"

namespace {
template <class T>
bool addUnique(std::vector<Ref<T>>& list, const Ref<T>& item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}
}  // namespace

bool FlxActionSet::add(const Ref<FlxActionDigital>& action) { return addUnique(digitalActions, action); }
bool FlxActionSet::add(const Ref<FlxActionAnalog>& action) { return addUnique(analogActions, action); }

bool FlxActionSet::remove(const Ref<FlxActionDigital>& action) {
    auto it = std::find(digitalActions.begin(), digitalActions.end(), action);
    if (it == digitalActions.end()) return false;
    digitalActions.erase(it);
    return true;
}

void FlxActionSet::update() {
    if (!active) return;
    // A snapshot: an action's callback may change the set.
    auto digital = digitalActions;
    // An action removed by an earlier callback is still updated in this pass, and one added waits
    // for the next update().
    for (const auto& action : digital)
        if (action) action->update();
    // Copied after the digital pass, so changes its callbacks made to the analog list already
    // count.
    auto analog = analogActions;
    for (const auto& action : analog)
        if (action) action->update();
}

// Destroys the actions themselves, so one that is also held elsewhere stops triggering there too.
void FlxActionSet::destroy() {
    for (const auto& action : digitalActions)
        if (action) action->destroy();
    for (const auto& action : analogActions)
        if (action) action->destroy();
    digitalActions.clear();
    analogActions.clear();
    active = false;
}
