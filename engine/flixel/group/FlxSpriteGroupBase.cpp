/*
 * Lets scripts use a sprite group like a plain group, mostly by forwarding to the group that holds
 * its members.
 */
#include "flixel/group/FlxSpriteGroupBase.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxSpriteGroupBase, EngineClass::SpriteGroup, FlxSprite) {
    c.unlisted();
    c.property("members", [](FlxSpriteGroupBase& g) { return g.memberGroup().memberList(); });
    c.property("length", [](FlxSpriteGroupBase& g) { return g.memberGroup().memberLength(); });
    c.property("maxSize", [](FlxSpriteGroupBase& g) { return g.memberGroup().maxSize; },
               [](FlxSpriteGroupBase& g, int value) { g.memberGroup().maxSize = value; });
    c.property("group", [](FlxSpriteGroupBase& g) { return g.memberGroup().self<FlxGroupBase>(); });
    // Bound to the sprite group, not to addMember, which would skip the adoption step: a sprite at
    // x 10 added to a group at x 100 lands at 110.
    c.method("add", &FlxSpriteGroupBase::addSprite);
    c.method("insert", &FlxSpriteGroupBase::insertSprite);
    c.method("remove", &FlxSpriteGroupBase::removeSprite, {false});
    c.method("clear", [](FlxSpriteGroupBase& g) { g.memberGroup().clearMembers(); });
}
