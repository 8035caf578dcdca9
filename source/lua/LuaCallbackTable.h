#pragma once
// The callbacks of one script host: name to function, with the number of
// parameters each declares. A host's state reaches only its own table.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Value.h"
#include "lua/Convert.h"

struct lua_State;

class LuaCallbackTable {
public:
    struct Callback {
        NativeFunction function;
        // Arguments beyond this many are not passed on.
        int parameters = 5;
    };
    // Where one name's callback is kept. A slot stays at its address for the
    // table's life (names are never removed), so the script's closure for a
    // name holds its slot and finds the callback without a lookup by name.
    struct Slot {
        LuaCallbackTable* table = nullptr;
        std::shared_ptr<const Callback> callback;
    };

    // Stores callback under name, replacing an earlier one of that name. A
    // replaced callback that is running keeps running: it is kept until no
    // callback of this table runs.
    void put(const std::string& name, NativeFunction function, int parameters);
    std::shared_ptr<const Callback> find(std::string_view name) const;
    // The slot of name; null when no callback was ever stored under it.
    const Slot* slot(std::string_view name) const;
    std::size_t size() const { return callbacks_.size(); }

    // Brackets each callback's run on thread L: while it runs, nested calls
    // into the host use L, and replaced callbacks stay alive.
    class Running {
    public:
        Running(LuaCallbackTable& table, lua_State* L) : table_(table), previous_(table.runningThread) {
            table.runningThread = L;
            ++table.running_;
        }
        ~Running() {
            table_.runningThread = previous_;
            if (--table_.running_ == 0 && !table_.replaced_.empty()) table_.dropReplaced();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        LuaCallbackTable& table_;
        lua_State* previous_;
    };

    // False once the host stops: its state may still finish a call, but
    // reaches no callback any more.
    bool enabled = true;
    // The thread whose callback is running (a coroutine's, or the main
    // thread); null when none is. Nested calls into the host use it.
    lua_State* runningThread = nullptr;
    // The texts the host's callbacks were passed lately (paths and tags
    // come again on every frame).
    Convert::TextCache texts;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> callbacks_;
    void dropReplaced();

    // Callbacks replaced while a callback ran, and how many run now.
    std::vector<std::shared_ptr<const Callback>> replaced_;
    int running_ = 0;
};
