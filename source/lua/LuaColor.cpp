/*
 * Turns a script's colour text into a number: "FF0000" is read as "0xffFF0000", opaque red.
 */
#include "lua/LuaColor.h"

#include "core/Std.h"

std::optional<std::int32_t> LuaColor::parse(const std::string& text) {
    return Std::parseInt(text.starts_with("0x") ? text : "0xff" + text);
}

std::uint32_t LuaColor::fromText(const std::string& text) { return static_cast<std::uint32_t>(parse(text).value_or(0)); }
