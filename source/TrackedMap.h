#pragma once
// A string-keyed map that walks its entries in insertion order, as every map
// the game exposes does.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class TrackedMap {
public:
    bool has(const std::string& key) const { return index_.count(key) > 0; }

    // The value under key, or a default value.
    V get(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? V{} : entries_[it->second].second;
    }

    void set(const std::string& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    void remove(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        index_.erase(it);
        for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    }

    // A copy of the keys in insertion order: callers may remove while walking it.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }

    size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<std::pair<std::string, V>> entries_;
    std::unordered_map<std::string, size_t> index_;
};
