#pragma once
// The shape of a key map (the settings' keyBinds): entry name ("ui_up",
// "accept" ...) to a list of engine key codes, -1 for an empty slot. It is a
// dynamic value (a Map or a Record of Arrays) so a map read from a save or
// changed by a script is read through the same typed checks.
#include <optional>
#include <string_view>
#include <vector>

#include "core/Value.h"

class KeyMap {
public:
    // The built-in bindings: a fresh Map of fresh Arrays, in the settings' order.
    static Value builtIn();
    // The codes of one entry, in list order (-1 included). Null when the entry
    // is missing or is not a list of whole-number key codes.
    static std::optional<std::vector<int>> entry(const Value& keyMap, std::string_view name);
};
