#pragma once
// The twelve logical controls of a player's control set. The order is part of
// the interface: scripts and saves see a control as its index.
#include <string_view>

class EnumInfo;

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

// The enumeration as reflection and scripts see it ("Control").
const EnumInfo& controlEnumInfo();
// The constructor name of a control ("UI_UP" ... "PAUSE").
std::string_view controlName(Control control);
