#include "flixel/group/FlxGroupBase.h"

#include "core/ClassBuilder.h"
#include "core/Reflect.h"

REFLECT_CLASS(FlxGroupBase, EngineClass::Group, FlxBasic) {
    c.unlisted();
    // A fresh list of the members at each read (holes are null).
    c.property("members", [](FlxGroupBase& group) {
        ArrayRef list = ValueArray::make();
        for (std::size_t i = 0; i < group.memberCount(); ++i) list->push(group.memberAt(i));
        return list;
    });
    c.property("length", [](FlxGroupBase& group) { return static_cast<int>(group.memberCount()); });
    c.field("maxSize", &FlxGroupBase::maxSize);
    c.elements([](FlxGroupBase& group, int index) -> Value {
        return index < 0 ? Value() : Value(group.memberAt(static_cast<std::size_t>(index)));
    });
}
