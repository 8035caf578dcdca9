#include "TitleState.h"

#include "core/Trace.h"

void TitleState::create() { FlxTransitionableState::create(); }

Ref<FlxState> TitleState::newInstance() const { return makeRef<TitleState>(); }
