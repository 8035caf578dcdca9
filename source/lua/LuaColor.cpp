#include "lua/LuaColor.h"

#include "core/Std.h"

std::uint32_t LuaColor::fromText(const std::string& text) {
    std::string full = text.rfind("0x", 0) == 0 ? text : "0xff" + text;
    return static_cast<std::uint32_t>(Std::parseInt(full).value_or(0));
}
