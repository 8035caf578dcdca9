#pragma once
// A shared list of values (Haxe Array). Held through ArrayRef: every holder
// of the same ArrayRef sees the same live list.
#include <initializer_list>
#include <span>
#include <vector>

#include "core/Value.h"
#include "core/ValueList.h"

class ValueArena;

class ValueArray {
public:
    ValueList items;

    ValueArray() = default;
    ValueArray(const ValueArray&) = default;
    ValueArray(ValueArray&&) = default;
    ValueArray& operator=(const ValueArray&) = default;
    ValueArray& operator=(ValueArray&&) = default;
    // Frees the entries within one ValueArena::ReleaseBatch.
    ~ValueArray();
    explicit ValueArray(std::vector<Value> values)
        : items(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end())) {}

    // Arrays made with their entries keep them in the Array's own heap
    // block: one allocation for the whole list.
    static ArrayRef make() { return makeRef<ValueArray>(); }
    static ArrayRef make(std::initializer_list<Value> values);
    static ArrayRef make(std::vector<Value> values);
    static ArrayRef make(const ValueList& values);
    // An empty list with room for capacity entries in its own block (cut
    // from the arena when one is given).
    static ArrayRef withCapacity(std::size_t capacity, ValueArena* arena = nullptr);
    // After filling a list made withCapacity: it keeps no spare room. Room
    // it did not fill goes back to the arena when the list was the last
    // piece cut there; a list that outgrew its room moves into an Array of
    // its exact size (the Array to use from then on is the one given back).
    static ArrayRef fitted(ArrayRef array, ValueArena* arena);
    // A list of exactly these entries, moved out of values (left null).
    static ArrayRef moving(std::span<Value> values, ValueArena* arena = nullptr);

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // The entry at index, or null outside the list.
    const Value& at(std::size_t index) const;
    // Writes the entry, growing the list with nulls when index is past the end.
    void set(std::size_t index, Value value);
    void push(Value value) { items.push_back(std::move(value)); }
    // Removes the first entry equal (Value ==) to value: containers and
    // objects by identity. False when none.
    bool remove(const Value& value);
    int indexOf(const Value& value) const;

    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};
