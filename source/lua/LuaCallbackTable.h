#pragma once
// The callbacks of one script host: name to function, with the number of
// parameters each declares. A host's state reaches only its own table.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Value.h"

struct lua_State;

class LuaCallbackTable {
public:
    struct Callback {
        NativeFunction function;
        // Arguments beyond this many are not passed on.
        int parameters = 5;
    };

    // Stores callback under name, replacing an earlier one of that name.
    void put(const std::string& name, NativeFunction function, int parameters);
    // Shared, so a callback that replaces itself keeps running.
    std::shared_ptr<const Callback> find(std::string_view name) const;
    std::size_t size() const { return callbacks_.size(); }

    // False once the host stops: its state may still finish a call, but
    // reaches no callback any more.
    bool enabled = true;
    // The thread whose callback is running (a coroutine's, or the main
    // thread); null when none is. Nested calls into the host use it.
    lua_State* runningThread = nullptr;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const Callback>, TextHash, std::equal_to<>> callbacks_;
};
