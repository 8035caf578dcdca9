#include "CreditsState.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(CreditsState, "CreditsState", MenuStandIn) {}

Ref<FlxState> CreditsState::newInstance() const { return makeRef<CreditsState>(); }
