#pragma once
// The one reader of a callback's arguments. Arguments a script left out, and
// those it passed as nil, read as absent: each reader then gives its
// fallback (the callback's own default).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Value.h"

class LuaArgs {
public:
    explicit LuaArgs(std::span<const Value> values) : values_(values) {}

    std::size_t size() const { return values_.size(); }
    // The value itself; null when absent.
    const Value& value(std::size_t i) const;
    bool isNull(std::size_t i) const { return value(i).isNull(); }

    // Text: the value's text form ("1" for the number 1, "true" for true);
    // nil is the absent text.
    std::optional<std::string> text(std::size_t i) const;
    std::string text(std::size_t i, std::string_view fallback) const;
    // Number: the value as a number (texts are parsed, booleans count 1 / 0).
    double number(std::size_t i, double fallback = 0) const;
    // Whole number: the number truncated toward zero, saturating (toInt32).
    std::int32_t integer(std::size_t i, std::int32_t fallback = 0) const;
    // Flag: true, or any number other than 0; every other value is false.
    bool flag(std::size_t i, bool fallback = false) const;
    // The editor host's flag: true, or a number whose integer part is not 0.
    bool editorFlag(std::size_t i, bool fallback = false) const;

private:
    std::span<const Value> values_;
};
