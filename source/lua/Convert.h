#pragma once
// The two conversions every value between a script and the game goes
// through: Lua to game (fromLua, fromLuaTable) and game to Lua (toLua).
//
// Lua to game: nil is null, booleans Bool, a number without fraction from -1
// to 255 an Int and any other number a Float, strings String (cut at the
// first zero byte), tables an Array or a Record. A table is an array when all
// its keys are whole 32-bit numbers and its largest key is at most
// max(1024, 4 x its entries); otherwise it is a record whose field names are
// the keys' text forms. Functions, userdata and threads, a table inside
// itself and tables nested deeper than DEPTH_LIMIT give null and the trace
// line "return value not supported". A table met twice converts once: both
// places share the value.
//
// Game to Lua: null, Bool, Int, Float and String push the matching Lua value;
// an Array pushes a table with the entries at 1..n, a Record a table of its
// fields. Other kinds push nothing (with a trace line); inside a container
// such an element, a cycle or an element deeper than DEPTH_LIMIT is left out
// of its table (also with a trace line).
#include <array>
#include <cstddef>

#include "core/Value.h"

struct lua_State;

class Convert {
public:
    static constexpr int DEPTH_LIMIT = 200;

    // The short texts a host's script passed lately, by the address Lua
    // keeps each string at: a script that passes the same text again (a
    // property path, a tag, a short value) gets the same shared String
    // without a new one being made. A hit also compares the text, so an
    // address Lua reuses for another string never gives a stale value.
    class TextCache {
    public:
        static constexpr std::size_t SLOTS = 64;
        // Longer texts are converted afresh every time.
        static constexpr std::size_t LONGEST = 64;

        // The String of size bytes at text (at the address Lua keeps it at).
        Value text(const char* text, std::size_t size);

    private:
        struct Slot {
            const char* address = nullptr;
            Value text;
        };
        std::array<Slot, SLOTS> slots_;
    };
    // Stack slots fromLua may use above the top: reserve them
    // (LuaProtect::reserve) before reading a table.
    static constexpr int STACK_NEEDED = 2 * DEPTH_LIMIT + 8;

    // The game value of the Lua value at index. Raises no Lua error and
    // leaves the stack as it was; may throw std::bad_alloc.
    // Strings come from texts when one is given.
    static Value fromLua(lua_State* L, int index, TextCache* texts = nullptr);
    // The same, when the caller has read the value's type (lua_type) already.
    static Value fromLua(lua_State* L, int index, int type, TextCache* texts = nullptr);
    // The game value of the table on top of the stack.
    static Value fromLuaTable(lua_State* L);

    // Pushes the Lua value of value: true with exactly one value pushed, or
    // false with nothing pushed (not convertible, or out of memory). Never
    // raises a Lua error, so it may be called from any C++ code that owns
    // the state; needs two free stack slots.
    static bool toLua(lua_State* L, const Value& value);
};
