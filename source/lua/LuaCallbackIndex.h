#pragma once
// The callbacks every gameplay script host registers, in registration
// order: name, declared parameter count, implementation. A host registers
// the rows whose implementation exists, one after another, so a later row of
// the same name replaces an earlier one ("noteTweenAngle" is listed twice;
// the second wins). Each callback group fills its rows in place.
#include <span>

#include "core/Value.h"

class LuaArgs;
class TambleLua;

struct LuaCallbackRow {
    const char* name;
    int parameters;
    // Runs the callback for a script of host with its arguments (at most
    // `parameters` of them). Null until the callback is built.
    Value (*implementation)(TambleLua& host, const LuaArgs& args);
};

class LuaCallbackIndex {
public:
    static std::span<const LuaCallbackRow> rows();
};
