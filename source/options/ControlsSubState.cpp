#include "options/ControlsSubState.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(ControlsSubState, "options.ControlsSubState", PageStandIn) {}
