#pragma once
// A shared list of values (Haxe Array). Held through ArrayRef: every holder
// of the same ArrayRef sees the same live list.
#include <initializer_list>
#include <vector>

#include "core/Value.h"

class ValueArray {
public:
    std::vector<Value> items;

    ValueArray() = default;
    explicit ValueArray(std::vector<Value> values) : items(std::move(values)) {}

    static ArrayRef make() { return makeRef<ValueArray>(); }
    static ArrayRef make(std::initializer_list<Value> values) { return makeRef<ValueArray>(std::vector<Value>(values)); }
    static ArrayRef make(std::vector<Value> values) { return makeRef<ValueArray>(std::move(values)); }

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
