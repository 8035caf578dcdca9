#pragma once
// Type-erased view of a group, so reflection, type tests and scripts can
// reach and change the members without knowing the member type.
#include "flixel/FlxBasic.h"

#include <cstddef>

#include "core/Value.h"

class FlxGroupBase : public FlxBasic {
public:
    REFLECTED_CLASS()

    // 0 means no limit.
    int maxSize = 0;

    virtual std::size_t memberCount() const = 0;
    // The member at index, or null for a hole or an index out of range.
    virtual Ref<FlxBasic> memberAt(std::size_t index) const = 0;
    // The group's own live list of members (what scripts read as `members`).
    virtual const ArrayRef& memberList() const = 0;
    // Members that are not holes.
    virtual int memberLength() const = 0;
    // The group's add, insert, remove and clear for an object of any class:
    // an object that is not of the member type is refused (null). Removal is
    // by identity, leaving a hole unless splice.
    virtual Ref<FlxBasic> addMember(const Ref<FlxBasic>& object) = 0;
    virtual Ref<FlxBasic> insertMember(int position, const Ref<FlxBasic>& object) = 0;
    virtual Ref<FlxBasic> removeMember(const Ref<FlxBasic>& object, bool splice = false) = 0;
    virtual void clearMembers() = 0;
};
