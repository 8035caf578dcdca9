#pragma once
// Colour texts that scripts give: read as an integer, hexadecimal after
// "0x"; a text without that prefix gets "0xff" put in front, so it is an
// opaque colour, while a text with it is a whole ARGB value, alpha first.
#include <cstdint>
#include <string>

class LuaColor {
public:
    static std::uint32_t fromText(const std::string& text);
};
