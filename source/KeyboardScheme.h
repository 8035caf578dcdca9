#pragma once
// Where a control set's keyboard keys come from.
#include "core/ValueTraits.h"

enum class KeyboardScheme {
    // The keys of the settings' key map, one entry per control.
    Solo,
    // No keys (a set driven by its gamepad only).
    None,
};

DECLARE_REFLECTED_ENUM(KeyboardScheme)
