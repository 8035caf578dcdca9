#include "options/OptionsState.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(OptionsState, "options.OptionsState", MenuStandIn) {}

Ref<FlxState> OptionsState::newInstance() const { return makeRef<OptionsState>(); }
