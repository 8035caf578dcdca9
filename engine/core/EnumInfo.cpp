/*
 * Keeps one locked table of enumerations by name and converts between constructor names, indexes
 * and values. Entries are never removed here, so the bare pointer that valueAt stores in an
 * EnumValue stays usable while the table lives.
 */
#include "core/EnumInfo.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct EnumRegistry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enums;
};

EnumRegistry& enumRegistry() {
    static EnumRegistry instance;
    return instance;
}

}  // namespace

const EnumInfo& EnumInfo::define(std::string_view fullName, std::initializer_list<std::string_view> names) {
    auto& r = enumRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.enums.find(fullName);
    // The names passed by a repeated call are ignored, even if they differ.
    if (it != r.enums.end()) return *it->second;
    std::vector<std::string> list(names.begin(), names.end());
    auto info = std::make_unique<EnumInfo>(std::string(fullName), std::move(list));
    const EnumInfo& result = *info;
    r.enums.emplace(std::string(fullName), std::move(info));
    return result;
}

const EnumInfo* EnumInfo::resolve(std::string_view fullName) {
    auto& r = enumRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.enums.find(fullName);
    return it == r.enums.end() ? nullptr : it->second.get();
}

int EnumInfo::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// With three names, indexes 0 to 2 give a value; 3 and -1 give null.
Value EnumInfo::valueAt(int index) const {
    if (index < 0 || index >= count()) return Value();
    return Value(EnumValue{this, index});
}

// An unknown name becomes -1, which valueAt turns into null.
Value EnumInfo::valueNamed(std::string_view name) const { return valueAt(indexOf(name)); }
