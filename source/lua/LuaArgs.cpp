#include "lua/LuaArgs.h"

#include "core/Std.h"

namespace {
const Value kNull;
}

const Value& LuaArgs::value(std::size_t i) const { return i < values_.size() ? values_[i] : kNull; }

std::optional<std::string> LuaArgs::text(std::size_t i) const {
    const Value& v = value(i);
    if (v.isNull()) return std::nullopt;
    return Std::string(v);
}

std::string LuaArgs::text(std::size_t i, std::string_view fallback) const {
    auto t = text(i);
    return t ? *t : std::string(fallback);
}

double LuaArgs::number(std::size_t i, double fallback) const {
    const Value& v = value(i);
    return v.isNull() ? fallback : v.toFloat();
}

std::int32_t LuaArgs::integer(std::size_t i, std::int32_t fallback) const {
    const Value& v = value(i);
    return v.isNull() ? fallback : toInt32(v.toFloat());
}

bool LuaArgs::flag(std::size_t i, bool fallback) const {
    const Value& v = value(i);
    if (v.isNull()) return fallback;
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asFloat() != 0;
    return false;
}

bool LuaArgs::editorFlag(std::size_t i, bool fallback) const {
    const Value& v = value(i);
    if (v.isNull()) return fallback;
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return toInt32(v.asFloat()) != 0;
    return false;
}
