#include "FreeplayState.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(FreeplayState, "FreeplayState", MenuStandIn) {}

Ref<FlxState> FreeplayState::newInstance() const { return makeRef<FreeplayState>(); }
