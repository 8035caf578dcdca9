/*
 * Keeps the description as a list of pairs searched from the front; setting a present key replaces
 * its value in place, so keys stay unique and hold their first position.
 */
#include "platform/ApplicationMeta.h"

#include <algorithm>

ApplicationMeta ApplicationInfo::meta;

void ApplicationMeta::set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

std::string ApplicationMeta::get(const std::string& key) const {
    for (auto& [k, v] : entries_)
        if (k == key) return v;
    return {};
}

bool ApplicationMeta::has(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}
