/*
 * Exposes groups to scripts through the type-erased virtuals, so one registration serves every
 * member type.
 */
#include "flixel/group/FlxGroupBase.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxGroupBase, EngineClass::Group, FlxBasic) {
    c.unlisted();
    // The group's own list: no copy per read, a script's changes reach the group.
    c.property("members", [](FlxGroupBase& group) { return group.memberList(); });
    c.property("length", &FlxGroupBase::memberLength);
    c.field("maxSize", &FlxGroupBase::maxSize);
    c.method("add", &FlxGroupBase::addMember);
    c.method("insert", &FlxGroupBase::insertMember);
    // With splice left out, removal leaves a hole and later indices stay put.
    c.method("remove", &FlxGroupBase::removeMember, {false});
    c.method("clear", &FlxGroupBase::clearMembers);
    // Negatives are caught before the cast, where -1 would become a huge index.
    c.elements([](FlxGroupBase& group, int index) -> Value {
        return index < 0 ? Value() : Value(group.memberAt(static_cast<std::size_t>(index)));
    });
}
