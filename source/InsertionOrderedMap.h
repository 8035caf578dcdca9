#pragma once
// A small map that walks its entries in the order they were first set, for
// the few dozen entries of a character's offsets: a list that shows them
// follows the file that set them. Lookups scan the entries.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

template <class K, class V>
class InsertionOrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // The entry for key; a new one (default value) goes at the end.
    V& operator[](const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        return entries_.emplace_back(key, V{}).second;
    }
    V& at(const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        throw std::out_of_range("no such entry");
    }
    const V& at(const K& key) const {
        if (auto it = find(key); it != end()) return it->second;
        throw std::out_of_range("no such entry");
    }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }
    std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    // Removes the entry; later entries keep their order.
    std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        entries_.erase(it);
        return 1;
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
};
