#pragma once
// The twelve logical controls of a player's control set. The order is part of
// the interface: scripts see a control as its constructor or its index.
#include "core/ValueTraits.h"

enum class Control {
    UI_UP,
    UI_LEFT,
    UI_RIGHT,
    UI_DOWN,
    NOTE_UP,
    NOTE_LEFT,
    NOTE_RIGHT,
    NOTE_DOWN,
    RESET,
    ACCEPT,
    BACK,
    PAUSE,
};

DECLARE_REFLECTED_ENUM(Control)
