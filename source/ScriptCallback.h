#pragma once
// Callbacks without arguments that scripts read and write by name (finish,
// next-line and skip handlers). A read gives a function value (null when
// unset); a write takes a function or null, anything else is refused with a
// script error naming the field, never dropped without a trace.
#include <functional>
#include <span>
#include <string>

#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/Value.h"

namespace ScriptCallback {

using Callback = std::function<void()>;

inline Value toValue(const Callback& callback) {
    if (!callback) return Value();
    return Value::function([callback](std::span<const Value>) {
        callback();
        return Value();
    });
}

inline Callback fromValue(const Value& v, const std::string& field) {
    if (v.isNull()) return nullptr;
    FunctionRef fn = v.asFunction();
    if (!fn) throw ScriptError("Invalid value for " + field + ": " + Std::string(v) + " (expected a function)");
    return [fn] { (*fn)({}); };
}

// Registers a callback field of class C by name (a ClassBuilder<C>).
template <class Builder, class C>
void reflect(Builder& c, const char* name, Callback C::*member) {
    const std::string field = name;
    c.property(
        name, [member](C& object) { return toValue(object.*member); },
        [member, field](C& object, const Value& v) { object.*member = fromValue(v, field); });
}

}  // namespace ScriptCallback
