#include "lua/LuaCallbackTable.h"

void LuaCallbackTable::put(const std::string& name, NativeFunction function, int parameters) {
    auto callback = std::make_shared<const Callback>(Callback{std::move(function), parameters});
    Slot& slot = callbacks_[name];
    slot.table = this;
    if (running_ > 0 && slot.callback) replaced_.push_back(std::move(slot.callback));
    slot.callback = std::move(callback);
}

std::shared_ptr<const LuaCallbackTable::Callback> LuaCallbackTable::find(std::string_view name) const {
    const Slot* found = slot(name);
    return found ? found->callback : nullptr;
}

const LuaCallbackTable::Slot* LuaCallbackTable::slot(std::string_view name) const {
    auto it = callbacks_.find(name);
    return it == callbacks_.end() ? nullptr : &it->second;
}

void LuaCallbackTable::dropReplaced() { replaced_.clear(); }
