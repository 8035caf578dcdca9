#pragma once
// Colour texts that scripts give: read as an integer, hexadecimal after
// "0x"; a text without that prefix gets "0xff" put in front, so it is an
// opaque colour, while a text with it is a whole ARGB value, alpha first.
#include <cstdint>
#include <optional>
#include <string>

class LuaColor {
public:
    // The colour; a text with no digit after the prefix gives 0.
    static std::uint32_t fromText(const std::string& text);
    // The colour as a signed whole number, read up to the first character
    // that is no hexadecimal digit (more than 32 bits: all bits set); no
    // value when no digit follows the prefix.
    static std::optional<std::int32_t> parse(const std::string& text);
};
