#pragma once
// Two-number lists that scripts read and write by name ([x, y] offsets and
// positions). A write takes a list of numbers (an entry the list lacks is 0)
// or null ([0, 0]); anything else is refused with a script error naming the
// field, never dropped without a trace.
#include <array>
#include <string>

#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/Value.h"
#include "core/ValueArray.h"

namespace ScriptPair {

inline Value toValue(const std::array<double, 2>& pair) { return Value(ValueArray::make({pair[0], pair[1]})); }

inline std::array<double, 2> fromValue(const Value& v, const std::string& field) {
    std::array<double, 2> pair{0, 0};
    if (v.isNull()) return pair;
    ArrayRef list = v.asArray();
    auto refuse = [&] {
        throw ScriptError("Invalid value for " + field + ": " + Std::string(v) + " (expected a list of two numbers)");
    };
    if (!list) refuse();
    for (std::size_t i = 0; i < 2 && i < list->size(); ++i) {
        if (!list->at(i).isNumber()) refuse();
        pair[i] = list->at(i).asFloat();
    }
    return pair;
}

}  // namespace ScriptPair
