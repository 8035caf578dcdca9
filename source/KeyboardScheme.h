#pragma once
// Where a control set's keyboard keys come from.
#include <string_view>

class EnumInfo;

enum class KeyboardScheme {
    // The keys of the settings' key map, one entry per control.
    Solo,
    // No keys (a set driven by its gamepad only).
    None,
};

// The enumeration as reflection and scripts see it ("KeyboardScheme").
const EnumInfo& keyboardSchemeEnumInfo();
// "Solo" or "None".
std::string_view keyboardSchemeName(KeyboardScheme scheme);
