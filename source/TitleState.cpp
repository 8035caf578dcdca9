#include "TitleState.h"

#include "PlayerSettings.h"
#include "app/Engine.h"
#include "core/Trace.h"

namespace {

// Diagnostics for whole-program tests (--trace-input): names every action of
// player 1's set that fired this frame.
void traceFiredActions() {
    if (!Engine::config().traceInput || !PlayerSettings::player1) return;
    const Ref<Controls>& controls = PlayerSettings::player1->controls;
    for (const auto& action : controls->digitalActions)
        if (action && action->check()) Log::engine("action " + action->name);
}

}  // namespace

void TitleState::create() {
    // Early: everything after this may read player 1's controls.
    PlayerSettings::init();
    FlxTransitionableState::create();
}

void TitleState::update(double elapsed) {
    FlxTransitionableState::update(elapsed);
    traceFiredActions();
}

Ref<FlxState> TitleState::newInstance() const { return makeRef<TitleState>(); }
