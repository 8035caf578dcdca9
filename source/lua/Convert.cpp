/*
 * Converts values between a Lua stack and the game's Value type in both directions. Reading
 * handles scalars directly and gives a table to a Reader, which walks it once to choose between
 * list and record and again to copy it. Writing pushes scalars directly, but a container is first
 * flattened into a PushPlan and then built by pushPlanJob inside a protected call. Both directions
 * keep the path of open containers to refuse cycles, and remember finished ones so that a
 * container met twice is shared rather than duplicated.
 */
#include "lua/Convert.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "lua/LuaProtect.h"

namespace {

constexpr const char* kNotSupported = "return value not supported";

// Turns a relative index into a fixed one, since -1 would point elsewhere as soon as a walk pushes
// a key. With five values on the stack, -1 becomes 5; the registry index and those below it pass
// through unchanged.
int absolute(lua_State* L, int index) { return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1; }

// ---- Lua to game -----------------------------------------------------------

Value number(double n) {
    // Whole numbers from -1 to 255 become Int and the rest stay Float: 3.0 gives Int 3, while 3.5
    // and 300 stay Float. The range test also has to precede the cast, which is undefined for a
    // double that does not fit; NaN fails the test and stays Float.
    if (n >= -1 && n <= 255) {
        auto whole = static_cast<std::int32_t>(n);
        if (whole == n) return Value(whole);
    }
    return Value(n);
}

// Any value but a table; strings come from texts when one is given.
Value readScalar(lua_State* L, int index, int type, Convert::TextCache* texts) {
    switch (type) {
        case LUA_TNONE:
        case LUA_TNIL:
            return Value();
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return number(lua_tonumber(L, index));
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            // Cuts the text at its first zero byte, so "ab\0cd" reads as "ab" even though Lua
            // counts five bytes.
            size = strnlen(text, size);
            return texts ? texts->text(text, size) : Value(std::string(text, size));
        }
        default:
            Log::trace(kNotSupported);
            return Value();
    }
}

// Lives for one table conversion, because its memory of tables is keyed by address and is only
// meaningful while the outermost table keeps them alive.
class Reader {
public:
    Reader(lua_State* L, Convert::TextCache* texts) : L_(L), texts_(texts) {}

    Value read(int index, int depth) {
        int type = lua_type(L_, index);
        if (type == LUA_TTABLE) return table(index, depth + 1);
        return readScalar(L_, index, type, texts_);
    }

private:

    Value table(int index, int depth) {
        const void* identity = lua_topointer(L_, index);
        // The outermost table has depth 1. A table found inside itself, or nested past the limit,
        // reads as null at that spot while the rest of the conversion goes on.
        if (depth > Convert::DEPTH_LIMIT || onPath(identity)) {
            Log::trace(kNotSupported);
            return Value();
        }
        if (auto done = done_.find(identity); done != done_.end()) return done->second;
        path_.push_back(identity);
        // isArray leaves its result in largestKey_, which nested tables overwrite. That is
        // harmless because array sizes its list from it before reading any entry.
        Value result = isArray(index) ? array(index, depth) : record(index, depth);
        path_.pop_back();
        done_.emplace(identity, result);
        return result;
    }

    bool onPath(const void* identity) const {
        for (const void* p : path_)
            if (p == identity) return true;
        return false;
    }

    // First walk: every key a whole 32-bit number, and the largest one in
    // proportion to the entries.
    bool isArray(int index) {
        std::size_t entries = 0;
        largestKey_ = 0;
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            // Drops the value but leaves the key, which lua_next needs for its next step. The
            // early return below has to pop that key as well to restore the stack.
            lua_pop(L_, 1);
            bool whole = false;
            if (lua_type(L_, -1) == LUA_TNUMBER) {
                double key = lua_tonumber(L_, -1);
                whole = key == static_cast<double>(toInt32(key));
                if (whole && key > largestKey_) largestKey_ = static_cast<std::int64_t>(key);
            }
            if (!whole) {
                lua_pop(L_, 1);
                return false;
            }
            ++entries;
        }
        // Stops a sparse table from becoming a huge list. Keys 1, 2 and 5000 are three entries
        // with a limit of max(1024, 12) = 1024, so that table is read as a record. An empty table
        // has largest key 0 and becomes an empty list.
        return largestKey_ <= std::max<std::int64_t>(1024, 4 * static_cast<std::int64_t>(entries));
    }

    Value array(int index, int depth) {
        auto list = ValueArray::make();
        list->items.resize(static_cast<std::size_t>(largestKey_));
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            auto key = static_cast<std::int64_t>(lua_tonumber(L_, -2));
            // Lua key 1 goes to slot 0, and gaps stay null: keys 1 and 3 give three slots with the
            // middle one null. Keys of 0 or below pass isArray but have no slot, so their entries
            // are dropped.
            if (key >= 1) list->items[static_cast<std::size_t>(key - 1)] = read(lua_gettop(L_), depth);
            lua_pop(L_, 1);
        }
        return Value(list);
    }

    Value record(int index, int depth) {
        auto fields = ValueRecord::make();
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            int top = lua_gettop(L_);
            // The key is converted from a separate Value because lua_tolstring would turn a number
            // key into a string on the stack itself and confuse the following lua_next.
            std::string name = Std::string(read(top - 1, depth));
            fields->set(name, read(top, depth));
            lua_pop(L_, 1);
        }
        return Value(fields);
    }

    lua_State* L_;
    Convert::TextCache* texts_;
    std::int64_t largestKey_ = 0;
    std::vector<const void*> path_;
    std::unordered_map<const void*, Value> done_;
};

// ---- Game to Lua -----------------------------------------------------------

// A container flattened in pre-order before anything is pushed, so that the
// push itself (which may raise a memory error) runs over data no script
// callback can change and holds no C++ object.
struct PushOp {
    enum class Type : std::uint8_t { Nil, Bool, Number, String, Table, Reuse };
    Type type = Type::Nil;
    bool boolean = false;
    double number = 0;
    Value text;             // String: the text
    std::string key;        // a record field's name
    int arrayKey = 0;       // an array entry's key (1..n); 0 in a record
    int children = 0;       // Table: entries that follow
    int arraySize = 0;      // Table: size hints
    int recordSize = 0;
    int memo = -1;          // Table: slot kept for later Reuse; Reuse: the slot
};

// Holds the ops in the order they are pushed, a table directly before its children. A record with
// field a = [1, 2] gives four ops: Table with one child, Table keyed a with two children, then two
// Numbers.
class PushPlan {
public:
    std::vector<PushOp> ops;
    int memoSlots = 0;

    // Returns false for a value that cannot be pushed, and then leaves ops unchanged. A parent
    // just omits such a child and does not count it; at the root the refusal makes toLua fail.
    bool add(const Value& value, int depth, int arrayKey, const std::string* key) {
        PushOp op;
        op.arrayKey = arrayKey;
        if (key) op.key = *key;
        switch (value.kind()) {
            case Value::Kind::Null:
                op.type = PushOp::Type::Nil;
                break;
            case Value::Kind::Bool:
                op.type = PushOp::Type::Bool;
                op.boolean = value.asBool();
                break;
            case Value::Kind::Int:
            case Value::Kind::Float:
                op.type = PushOp::Type::Number;
                op.number = value.asFloat();
                break;
            case Value::Kind::String:
                op.type = PushOp::Type::String;
                op.text = value;
                break;
            case Value::Kind::Array:
            case Value::Kind::Record:
                return addContainer(value, depth + 1, std::move(op));
            default:
                Log::trace("script value not supported: " + kindName(value));
                return false;
        }
        ops.push_back(std::move(op));
        return true;
    }

private:
    static std::string kindName(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Map: return "Map";
            case Value::Kind::Object: return "Object";
            case Value::Kind::Function: return "Function";
            case Value::Kind::Enum: return "Enum";
            case Value::Kind::Class: return "Class";
            default: return "value";
        }
    }

    bool addContainer(const Value& value, int depth, PushOp op) {
        const void* identity = value.isArray() ? static_cast<const void*>(value.asArray().get())
                                               : static_cast<const void*>(value.asRecord().get());
        for (const void* p : path_) {
            if (p == identity) depth = Convert::DEPTH_LIMIT + 1;
        }
        if (depth > Convert::DEPTH_LIMIT) {
            Log::trace("script value not supported: nested too deeply or inside itself");
            return false;
        }
        if (auto seen = seen_.find(identity); seen != seen_.end()) {
            // A container is entered in seen_ once its children are planned, so the first copy is
            // complete before this op is reached. The slot is read from this reference before
            // push_back, which may move the ops.
            PushOp& first = ops[seen->second];
            if (first.memo < 0) first.memo = memoSlots++;
            op.type = PushOp::Type::Reuse;
            op.memo = first.memo;
            ops.push_back(std::move(op));
            return true;
        }
        op.type = PushOp::Type::Table;
        // Kept as an index because adding children can reallocate ops and leave a reference
        // dangling.
        std::size_t at = ops.size();
        ops.push_back(std::move(op));
        path_.push_back(identity);
        int children = 0;
        if (value.isArray()) {
            const ValueArray* list = value.asArray().get();
            for (std::size_t i = 0; i < list->items.size(); ++i) {
                const Value& item = list->items[i];
                // A nil entry in a Lua table is the same as no entry, so nulls are skipped, yet
                // later items keep their positions: [5, null, 7] gives keys 1 and 3 with two
                // children.
                if (item.isNull()) continue;
                if (add(item, depth, static_cast<int>(i + 1), nullptr)) ++children;
            }
            ops[at].arraySize = static_cast<int>(list->items.size());
        } else {
            const ValueRecord* fields = value.asRecord().get();
            for (const auto& [name, item] : fields->entries()) {
                if (item.isNull()) continue;
                if (add(item, depth, 0, &name)) ++children;
            }
            ops[at].recordSize = static_cast<int>(fields->size());
        }
        ops[at].children = children;
        path_.pop_back();
        seen_.emplace(identity, at);
        return true;
    }

    std::vector<const void*> path_;
    std::unordered_map<const void*, std::size_t> seen_;
};

// Raw push of one op and its children; may raise a memory error, holds only
// references and numbers.
std::size_t pushOp(lua_State* L, const PushPlan& plan, std::size_t i, int memoTable) {
    // Returns the index of the op after this one and all its descendants, which is how the loop
    // below steps from one child to the next without stored offsets.
    const PushOp& op = plan.ops[i];
    switch (op.type) {
        case PushOp::Type::Nil:
            lua_pushnil(L);
            return i + 1;
        case PushOp::Type::Bool:
            lua_pushboolean(L, op.boolean);
            return i + 1;
        case PushOp::Type::Number:
            lua_pushnumber(L, op.number);
            return i + 1;
        case PushOp::Type::String: {
            const std::string& text = op.text.asString();
            lua_pushlstring(L, text.data(), text.size());
            return i + 1;
        }
        case PushOp::Type::Reuse:
            lua_rawgeti(L, memoTable, op.memo + 1);
            return i + 1;
        case PushOp::Type::Table:
            break;
    }
    lua_createtable(L, op.arraySize, op.recordSize);
    int table = lua_gettop(L);
    std::size_t next = i + 1;
    for (int c = 0; c < op.children; ++c) {
        const PushOp& child = plan.ops[next];
        next = pushOp(L, plan, next, memoTable);
        if (child.arrayKey > 0) {
            lua_rawseti(L, table, child.arrayKey);
        } else {
            lua_pushlstring(L, child.key.data(), child.key.size());
            // lua_rawset expects the key beneath the value, but the child was pushed first, so the
            // two are swapped.
            lua_insert(L, -2);
            lua_rawset(L, table);
        }
    }
    // Stored once the table is filled and before any later op runs, so a Reuse op finds its slot
    // set. Slots count from 0 in the plan and from 1 in Lua.
    if (op.memo >= 0) {
        lua_pushvalue(L, table);
        lua_rawseti(L, memoTable, op.memo + 1);
    }
    return next;
}

int pushPlanJob(lua_State* L, void* data) {
    const auto* plan = static_cast<const PushPlan*>(data);
    // Each open level of nesting keeps one table on the stack, so the reserve grows with the depth
    // limit; the extra slots cover the memo table and the key and value being set.
    if (!lua_checkstack(L, Convert::DEPTH_LIMIT + 8)) return luaL_error(L, "stack overflow");
    int memoTable = 0;
    if (plan->memoSlots > 0) {
        lua_createtable(L, plan->memoSlots, 0);
        memoTable = lua_gettop(L);
    }
    pushOp(L, *plan, 0, memoTable);
    if (memoTable) lua_remove(L, memoTable);
    return 1;
}

}  // namespace

Value Convert::TextCache::text(const char* text, std::size_t size) {
    if (size > LONGEST) return Value(std::string(text, size));
    // Lua's strings are aligned blocks: the low bits of an address say little.
    auto address = reinterpret_cast<std::uintptr_t>(text);
    Slot& slot = slots_[((address >> 4) ^ (address >> 10)) % SLOTS];
    // A matching address is not enough, since Lua may free a string and place another at the same
    // spot. Size and bytes are compared too, and a mismatch overwrites the slot.
    if (slot.address == text) {
        const std::string& cached = slot.text.asString();
        if (cached.size() == size && std::memcmp(cached.data(), text, size) == 0) return slot.text;
    }
    slot.address = text;
    slot.text = Value(std::string(text, size));
    return slot.text;
}

Value Convert::fromLua(lua_State* L, int index, TextCache* texts) {
    return fromLua(L, index, lua_type(L, index), texts);
}

Value Convert::fromLua(lua_State* L, int index, int type, TextCache* texts) {
    // Only tables need the reader's bookkeeping of the tables met so far.
    if (type != LUA_TTABLE) return readScalar(L, index, type, texts);
    return Reader(L, texts).read(absolute(L, index), 0);
}

Value Convert::fromLuaTable(lua_State* L) { return fromLua(L, -1); }

// On success exactly one value has been added to the stack. On failure the stack returns to its
// former height, the single pops taking off what the failed protected call left there.
bool Convert::toLua(lua_State* L, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            lua_pushnil(L);
            return true;
        case Value::Kind::Bool:
            lua_pushboolean(L, value.asBool());
            return true;
        case Value::Kind::Int:
            lua_pushinteger(L, value.asInt());
            return true;
        case Value::Kind::Float:
            lua_pushnumber(L, value.asFloat());
            return true;
        case Value::Kind::String:
            if (LuaProtect::pushText(L, value.asString())) return true;
            lua_pop(L, 1);
            return false;
        default:
            break;
    }
    PushPlan plan;
    // Planning allocates C++ memory before anything is pushed, so a failure here needs no pop.
    try {
        if (!plan.add(value, 0, 0, nullptr)) return false;
    } catch (const std::exception&) {
        Log::trace("script value not supported: out of memory");
        return false;
    }
    // The plan belongs to this frame, outside the protected call, so its strings and vectors are
    // still released normally when the push raises a Lua error.
    if (LuaProtect::run(L, pushPlanJob, &plan, 0, 1) != 0) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}
