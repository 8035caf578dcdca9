/*
 * Runs an action's list of inputs and answers whether one of them fires. check() asks evaluate()
 * for a fresh answer, stores it with the step number and then calls onTriggered(), so repeated
 * calls in one step neither poll again nor fire twice. destroy() is final: afterwards check()
 * answers false and add() no longer appends.
 */
#include "flixel/input/actions/FlxAction.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"

namespace {
// The step the game is in; 0 without a game (then nothing is cached).
std::uint64_t currentStep() { return FlxG::game ? FlxG::game->stepCount() : 0; }
}  // namespace

Ref<FlxActionInput> FlxAction::add(const Ref<FlxActionInput>& input) {
    if (!input || destroyed_) return input;
    if (std::find(inputs.begin(), inputs.end(), input) == inputs.end()) inputs.push_back(input);
    return input;
}

void FlxAction::remove(const Ref<FlxActionInput>& input, bool destroy) {
    auto it = std::find(inputs.begin(), inputs.end(), input);
    if (it == inputs.end()) return;
    inputs.erase(it);
    if (destroy && input) input->destroy();
}

void FlxAction::removeAll(bool destroy) {
    std::vector<Ref<FlxActionInput>> old;
    // Emptied before the destroy calls, so code they run already sees a list without these inputs.
    old.swap(inputs);
    if (destroy)
        for (const auto& input : old)
            if (input) input->destroy();
}

bool FlxAction::check() {
    if (destroyed_) return false;
    std::uint64_t step = currentStep();
    if (step != 0 && hasCache_ && checkedStep_ == step) return triggered;
    triggered = evaluate();
    // The cache is filled before onTriggered(), so a callback that calls check() gets the stored
    // answer instead of firing itself again.
    checkedStep_ = step;
    hasCache_ = step != 0;
    if (triggered) onTriggered();
    return triggered;
}

bool FlxAction::evaluate() {
    // No early exit on a hit: the remaining inputs still need their update() and the destroyed
    // ones their removal.
    bool any = false;
    // Last to first, so dropping a destroyed input never skips one.
    for (std::size_t i = inputs.size(); i-- > 0;) {
        Ref<FlxActionInput> input = inputs[i];
        if (!input || input->destroyed()) {
            inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        input->update();
        if (input->check()) any = true;
    }
    return any;
}

void FlxAction::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    triggered = false;
    removeAll(true);
}
