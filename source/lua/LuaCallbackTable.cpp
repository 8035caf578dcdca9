#include "lua/LuaCallbackTable.h"

void LuaCallbackTable::put(const std::string& name, NativeFunction function, int parameters) {
    callbacks_[name] = std::make_shared<const Callback>(Callback{std::move(function), parameters});
}

std::shared_ptr<const LuaCallbackTable::Callback> LuaCallbackTable::find(std::string_view name) const {
    auto it = callbacks_.find(name);
    return it == callbacks_.end() ? nullptr : it->second;
}
