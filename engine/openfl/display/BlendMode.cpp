/*
 * Translates between blend mode names, numeric codes and the renderer's enum through one table, in
 * which a name's index is its enum value, so the table has to keep the enum's order.
 */
#include "openfl/display/BlendMode.h"

#include <array>
#include <cctype>

namespace {
constexpr std::array<const char*, 15> NAMES = {"add",    "alpha",   "darken",   "difference", "erase",
                                               "hardlight", "invert", "layer", "lighten",    "multiply",
                                               "normal", "overlay", "screen",   "shader",     "subtract"};
}

BlendMode BlendModes::fromName(const std::string& name) {
    std::string lower;
    // The cast keeps tolower defined for bytes above 127, which a signed char would pass as
    // negative numbers.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (lower == NAMES[i]) return static_cast<BlendMode>(i);
    return BlendMode::NORMAL;
}

std::string BlendModes::name(BlendMode mode) {
    int code = static_cast<int>(mode);
    if (code < 0 || code >= static_cast<int>(NAMES.size())) return "normal";
    return NAMES[code];
}

BlendMode BlendModes::fromCode(int code) {
    if (code < 0 || code >= static_cast<int>(NAMES.size())) return BlendMode::NORMAL;
    return static_cast<BlendMode>(code);
}
