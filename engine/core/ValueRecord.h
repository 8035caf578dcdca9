#pragma once
// An anonymous object (Haxe structure / JSON object): String keys in
// insertion order. An absent field differs from a field holding null. Held
// through RecordRef and shared like every container.
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Value.h"

class ValueArena;

class ValueRecord {
public:
    using Entry = std::pair<std::string, Value>;

    ValueRecord() = default;
    ValueRecord(std::initializer_list<Entry> entries);
    ValueRecord(const ValueRecord&) = default;
    ValueRecord(ValueRecord&&) = default;
    ValueRecord& operator=(const ValueRecord&) = default;
    ValueRecord& operator=(ValueRecord&&) = default;
    // Frees the fields within one ValueArena::ReleaseBatch.
    ~ValueRecord();

    static RecordRef make() { return makeRef<ValueRecord>(); }
    static RecordRef make(std::initializer_list<Entry> entries) { return makeRef<ValueRecord>(entries); }
    // A record of the entries, moved out of the list (a repeated key keeps
    // its first position and takes the last value); the record itself is
    // cut from the arena when one is given.
    static RecordRef fromEntries(std::vector<Entry>& entries, ValueArena* arena = nullptr);
    // The same, taking over the list itself.
    static RecordRef fromEntries(std::vector<Entry>&& entries, ValueArena* arena = nullptr);

    bool has(std::string_view key) const { return indexOf(key) >= 0; }
    // The field, or null when absent.
    const Value& get(std::string_view key) const;
    Value* find(std::string_view key);
    // Overwrites in place (keeping the field's position) or appends.
    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    void clear();

    std::vector<std::string> keys() const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void put(std::string&& key, Value value);
    static RecordRef emptyRecord(ValueArena* arena);
    // True when no key appears twice (small records only; larger ones are
    // taken as they may be).
    static bool keysDistinct(const std::vector<Entry>& entries);
    int indexOf(std::string_view key) const;
    void rebuildIndex() const;

    std::vector<Entry> entries_;
    // Built once a record grows past a few fields; small records scan.
    mutable std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index_;
    mutable bool indexed_ = false;
};
