#pragma once
// A keyed map (Haxe Map) with String or Int keys, in insertion order. Held
// through MapRef and shared like every container.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Value.h"

class ValueMap {
public:
    using Entry = std::pair<Value, Value>;

    static MapRef make() { return makeRef<ValueMap>(); }

    bool has(const Value& key) const { return index_.count(slotKey(key)) > 0; }
    // The entry, or null when absent.
    const Value& get(const Value& key) const;
    // The entry of a String key, found without building a key value (what
    // lookups by a script's tag use on every call); null when absent.
    const Value* findText(std::string_view key) const;
    // Keys other than Int or String are stored under their text form.
    void set(const Value& key, Value value);
    bool remove(const Value& key);
    void clear();

    std::vector<Value> keys() const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    static std::string slotKey(const Value& key);
    static Value normalKey(const Value& key);

    struct SlotHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, SlotHash, std::equal_to<>> index_;
};
