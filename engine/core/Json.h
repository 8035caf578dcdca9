#pragma once
// JSON text to and from Value.
//
// Reading keeps what data files rely on: objects become Records with keys in
// file order (a duplicate key keeps its first position and takes the last
// value), unknown keys stay, a number without '.', 'e' or 'E' that fits 32
// bits is an Int and every other number a Float. A leading byte-order mark
// is skipped. Nesting deeper than maxDepth is refused, so no file can
// exhaust the stack.
//
// Writing uses the editors' layout: with indent "\t" every element and field
// on its own line, one indent per level, `"key": value`, "[]" / "{}" for
// empty containers, no trailing newline; with indent "" compact text. Whole
// floats are written without a fraction ("3"), other floats in the shortest
// form that reads back to the same double; NaN and infinities as null.
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace Json {

inline constexpr int maxDepth = 512;

struct ParseError {
    std::string message;
    // 1-based position of the fault (column in bytes).
    int line = 0;
    int column = 0;
    // "message at line L, column C"
    std::string describe() const;
};

struct Result {
    Value value;
    std::optional<ParseError> error;
    bool ok() const { return !error.has_value(); }
};

Result parse(std::string_view text);

// The parsed value, or null after one engine trace line naming what (a file
// name, for instance) and the fault.
Value parseOrNull(std::string_view text, std::string_view what = {});

std::string stringify(const Value& value, std::string_view indent = "");

}  // namespace Json
