#pragma once
// The part of every sprite group that does not depend on the member type:
// what reflection and scripts reach (members, length, maxSize and the group
// calls) without knowing the member class.
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxGroupBase.h"

class FlxSpriteGroupBase : public FlxSprite {
public:
    REFLECTED_CLASS()

    using FlxSprite::FlxSprite;

    // The group that holds the members.
    virtual FlxGroupBase& memberGroup() const = 0;
    // The sprite group's add, insert and remove for an object of any class
    // (refused, null, when it is not of the member type).
    virtual Ref<FlxBasic> addSprite(const Ref<FlxBasic>& object) = 0;
    virtual Ref<FlxBasic> insertSprite(int position, const Ref<FlxBasic>& object) = 0;
    Ref<FlxBasic> removeSprite(const Ref<FlxBasic>& object, bool splice = false) {
        return memberGroup().removeMember(object, splice);
    }
};
