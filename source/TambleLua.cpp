#include "TambleLua.h"

#include "core/ClassBuilder.h"

REFLECT_STATICS(TambleLua, "TambleLua") {
    c.staticProperty("Function_Stop", [] { return TambleLua::Function_Stop; });
    c.staticProperty("Function_Continue", [] { return TambleLua::Function_Continue; });
}

TambleLua::TambleLua(const std::string& script) : scriptName(script) {}

TambleLua::~TambleLua() = default;

Value TambleLua::call(const std::string&, const std::vector<Value>&) { return Value(Function_Continue); }

void TambleLua::set(const std::string&, const Value&) {}

void TambleLua::stop() {}
