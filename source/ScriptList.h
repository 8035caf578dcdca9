#pragma once
// Lists that scripts write by name into typed C++ lists: a list (its entries
// converted like typed slots) or null (an empty list) is stored; anything else
// is refused with a script error naming the field, never dropped without a
// trace.
#include <string>
#include <vector>

#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/ValueTraits.h"

namespace ScriptList {

template <class T>
std::vector<T> fromValue(const Value& v, const std::string& field) {
    if (!v.isNull() && !v.isArray())
        throw ScriptError("Invalid value for " + field + ": " + Std::string(v) + " (expected a list)");
    std::vector<T> items;
    ValueTraits<std::vector<T>>::read(v, items);
    return items;
}

}  // namespace ScriptList
