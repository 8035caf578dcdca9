#pragma once
// A string-keyed map that walks its entries in insertion order, as every map
// the game exposes does. Its entries live in a ValueMap, so scripts that read
// the map by name get this very map: what they add or remove is what the game
// reads next, and the reverse.
#include <string>
#include <utility>
#include <vector>

#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/ValueMap.h"
#include "core/ValueTraits.h"

template <class V>
class TrackedMap {
public:
    TrackedMap() : map_(ValueMap::make()) {}

    bool has(const std::string& key) const { return map_->has(Value(key)); }

    // The value under key, or a default value (also for an entry a script set
    // to something that is not a V).
    V get(const std::string& key) const {
        V out{};
        ValueTraits<V>::read(map_->get(Value(key)), out);
        return out;
    }

    void set(const std::string& key, V value) { map_->set(Value(key), ValueTraits<V>::toValue(value)); }

    void remove(const std::string& key) { map_->remove(Value(key)); }

    // A copy of the keys in insertion order: callers may remove while walking it.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(map_->size());
        for (const Value& key : map_->keys()) out.push_back(key.isString() ? key.asString() : Std::string(key));
        return out;
    }

    size_t size() const { return map_->size(); }
    void clear() { map_->clear(); }

    // The map scripts see (never null).
    const MapRef& map() const { return map_; }
    // Shares another map (null: a new empty one).
    void share(MapRef map) { map_ = map ? std::move(map) : ValueMap::make(); }

private:
    MapRef map_;
};

// By-name reads give the map itself; writing a Map shares it, null gives a
// new empty map, anything else is refused with a script error.
template <class V>
struct ValueTraits<TrackedMap<V>> {
    static constexpr FieldType type = FieldType::Map;
    static Value toValue(const TrackedMap<V>& map) { return Value(map.map()); }
    static bool read(const Value& v, TrackedMap<V>& out) {
        if (!v.isNull() && !v.isMap()) throw ScriptError("Invalid value: " + Std::string(v) + " (expected a map)");
        out.share(v.asMap());
        return true;
    }
};
