#pragma once
// A reflectable enumeration: its dotted name and constructor names in index
// order. Enumerations are not classes: Type::resolveClass never returns one;
// Type::resolveEnum finds them by name.
//
// Register next to the enum, in its .cpp:
//     static const EnumInfo& wiggleTypes = EnumInfo::define("WiggleEffectType", {"DREAMY", "WAVY", "FLAG"});
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

class EnumInfo {
public:
    std::string fullName;
    std::vector<std::string> names;

    EnumInfo(std::string fullName, std::vector<std::string> names)
        : fullName(std::move(fullName)), names(std::move(names)) {}

    // Registers an enumeration (once per name; a second call returns the first).
    static const EnumInfo& define(std::string_view fullName, std::initializer_list<std::string_view> names);
    // The registered enumeration of that name, or null.
    static const EnumInfo* resolve(std::string_view fullName);

    int count() const { return static_cast<int>(names.size()); }
    // The index of the constructor named name, or -1.
    int indexOf(std::string_view name) const;
    // The value at index, or null when out of range.
    Value valueAt(int index) const;
    // The value named name, or null.
    Value valueNamed(std::string_view name) const;
};
