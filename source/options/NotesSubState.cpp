#include "options/NotesSubState.h"

#include "core/ClassBuilder.h"

REFLECT_CLASS(NotesSubState, "options.NotesSubState", PageStandIn) {}
