#include "lua/LuaPropertyCallbacks.h"

#include <optional>
#include <string>
#include <string_view>

#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/group/FlxGroupBase.h"
#include "lua/LuaArgs.h"
#include "lua/LuaScriptObjects.h"

namespace {

// A path argument's text: the script's string itself (no copy), else the
// value's text form kept in spare; nothing for nil.
std::optional<std::string_view> pathText(const Value& path, std::string& spare) {
    if (path.isString()) return std::string_view(path.asString());
    if (path.isNull()) return std::nullopt;
    spare = Std::string(path);
    return std::string_view(spare);
}

// The holder of a path's last piece, and that piece. Pieces split at every
// "." (an empty piece is the empty name). One piece is a field of the
// current instance; with more, the first names a script sprite, a script
// text or a field of the instance, and every piece after it but the last
// is read in turn.
Value holderOf(std::string_view path, std::string_view& last) {
    std::size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        last = path;
        return TambleLua::getInstance();
    }
    Value holder = LuaScriptObjects::objectNamed(path.substr(0, dot));
    std::size_t start = dot + 1;
    while ((dot = path.find('.', start)) != std::string_view::npos) {
        holder = Reflect::getProperty(holder, path.substr(start, dot - start));
        start = dot + 1;
    }
    last = path.substr(start);
    return holder;
}

// A listed class of that name as a class value, or null.
Value classNamed(const std::optional<std::string>& name) {
    const ClassInfo* cls = name ? Type::resolveClass(*name) : nullptr;
    return cls ? Value(cls) : Value();
}

// The field of the current instance that the group callbacks address.
Value containerNamed(const std::optional<std::string>& field) {
    return field ? Reflect::getProperty(TambleLua::getInstance(), *field) : Value();
}

// A property that indexes a list element: a whole number from -1 to 255
// (the script's numbers arrive as Int exactly in that range).
bool isListIndex(const Value& property) { return property.isInt(); }

Value entryOf(const Value& list, int index) { return Reflect::elementAt(list, index); }

void setEntry(const Value& list, int index, const Value& value) {
    if (ArrayRef array = list.asArray(); array && index >= 0) array->set(static_cast<std::size_t>(index), value);
}

// Moves a script object to position in target's members, out of the
// container it was added to first; the target becomes its container.
template <class T>
void moveScriptObject(const Ref<T>& object, const Ref<FlxGroupBase>& target, int position) {
    bool added = object->wasAdded;
    LuaScriptObjects::takeOut(object);
    object->wasAdded = added;
    // The group's own insert rules (a position outside the list is clamped).
    target->insertMember(position, object);
    object->container = target;
}

}  // namespace

Value LuaPropertyCallbacks::getProperty(TambleLua&, const LuaArgs& args) {
    std::string spare;
    auto path = pathText(args.value(0), spare);
    if (!path) return Value();
    std::string_view last;
    Value holder = holderOf(*path, last);
    return Reflect::getProperty(holder, last);
}

Value LuaPropertyCallbacks::setProperty(TambleLua&, const LuaArgs& args) {
    std::string spare;
    auto path = pathText(args.value(0), spare);
    if (!path) return Value();
    std::string_view last;
    Value holder = holderOf(*path, last);
    Reflect::setProperty(holder, last, args.value(1));
    return Value();
}

Value LuaPropertyCallbacks::getPropertyFromClass(TambleLua&, const LuaArgs& args) {
    Value cls = classNamed(args.text(0));
    auto path = args.text(1);
    return cls.isNull() || !path ? Value() : Reflect::getPath(cls, *path);
}

Value LuaPropertyCallbacks::setPropertyFromClass(TambleLua&, const LuaArgs& args) {
    Value cls = classNamed(args.text(0));
    auto path = args.text(1);
    if (!cls.isNull() && path) Reflect::setPath(cls, *path, args.value(2));
    return Value();
}

Value LuaPropertyCallbacks::getPropertyFromGroup(TambleLua& host, const LuaArgs& args) {
    auto field = args.text(0);
    Value container = containerNamed(field);
    int index = args.integer(1);
    const Value& property = args.value(2);
    Value element = entryOf(container, index);
    if (Reflect::isEngineGroup(container)) return TambleLua::getGroupStuff(element, property.toString());
    if (element.isNull()) {
        host.luaTrace("Object #" + std::to_string(index) + " from group: " + field.value_or("null") + " doesn't exist!");
        return Value();
    }
    if (isListIndex(property)) return entryOf(element, property.asInt());
    return TambleLua::getGroupStuff(element, property.toString());
}

Value LuaPropertyCallbacks::setPropertyFromGroup(TambleLua&, const LuaArgs& args) {
    Value container = containerNamed(args.text(0));
    const Value& property = args.value(2);
    const Value& value = args.value(3);
    Value element = entryOf(container, args.integer(1));
    if (Reflect::isEngineGroup(container)) {
        TambleLua::setGroupStuff(element, property.toString(), value);
    } else if (!element.isNull()) {
        if (isListIndex(property))
            setEntry(element, property.asInt(), value);
        else
            TambleLua::setGroupStuff(element, property.toString(), value);
    }
    return Value();
}

Value LuaPropertyCallbacks::removeFromGroup(TambleLua&, const LuaArgs& args) {
    LuaScriptObjects::removeAt(containerNamed(args.text(0)), args.integer(1), args.flag(2));
    return Value();
}

Value LuaPropertyCallbacks::getObjectOrder(TambleLua& host, const LuaArgs& args) {
    std::string name = args.text(0, "null");
    auto state = PlayState::instance.lock();
    Value instance = TambleLua::getInstance();
    auto target = instance.asObject<FlxGroupBase>();
    if (!state) return Value(-1);
    if (auto sprite = LuaScriptObjects::sprite(name)) return Value(LuaScriptObjects::indexIn(target, sprite));
    if (auto text = LuaScriptObjects::text(name)) return Value(LuaScriptObjects::indexIn(target, text));
    Value field = Reflect::getProperty(instance, name);
    if (Reflect::isBasic(field)) return Value(LuaScriptObjects::indexIn(target, field.asObject<FlxBasic>()));
    host.luaTrace("Object " + name + " doesn't exist!");
    return Value(-1);
}

Value LuaPropertyCallbacks::setObjectOrder(TambleLua& host, const LuaArgs& args) {
    std::string name = args.text(0, "null");
    int position = args.integer(1);
    auto state = PlayState::instance.lock();
    Value instance = TambleLua::getInstance();
    auto target = instance.asObject<FlxGroupBase>();
    if (!state || !target) return Value();
    if (auto sprite = LuaScriptObjects::sprite(name)) {
        moveScriptObject(sprite, target, position);
    } else if (auto text = LuaScriptObjects::text(name)) {
        moveScriptObject(text, target, position);
    } else if (Value field = Reflect::getProperty(instance, name); Reflect::isBasic(field)) {
        auto object = field.asObject<FlxBasic>();
        target->removeMember(object, true);
        target->insertMember(position, object);
    } else {
        host.luaTrace("Object " + name + " doesn't exist!");
    }
    return Value();
}
