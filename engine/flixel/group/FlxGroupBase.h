#pragma once
// Type-erased view of a group, so reflection and type tests can reach the
// members without knowing the member type.
#include "flixel/FlxBasic.h"

#include <cstddef>

class FlxGroupBase : public FlxBasic {
public:
    REFLECTED_CLASS()

    // 0 means no limit.
    int maxSize = 0;

    virtual std::size_t memberCount() const = 0;
    // The member at index, or null for a hole or an index out of range.
    virtual Ref<FlxBasic> memberAt(std::size_t index) const = 0;
};
