#pragma once
// What the callbacks share about the sprites and texts scripts create: the
// tag maps of the running play state, tags as stored, places in member
// lists, and taking an added object out of the container it was added to.
#include <string>
#include <string_view>

#include "core/Ref.h"
#include "core/Value.h"
#include "flixel/group/FlxGroupBase.h"

class ModchartSprite;
class ModchartText;

class LuaScriptObjects {
public:
    // The script sprite / text of that tag, or null (also without a play state).
    static Ref<ModchartSprite> sprite(std::string_view tag);
    static Ref<ModchartText> text(std::string_view tag);
    // What a name refers to for the callbacks: the script sprite of that
    // tag, else (with textsToo) the script text, else the current
    // instance's field; null without a play state.
    static Value objectNamed(std::string_view name, bool textsToo = true);
    // A new object's tag: every "." removed.
    static std::string withoutDots(std::string tag);
    // The object's index in the group's members, or -1.
    static int indexIn(const Ref<FlxGroupBase>& group, const Ref<FlxBasic>& object);
    // "removeFromGroup" of both script hosts: an engine group's member at
    // index is killed, spliced out and destroyed (only spliced out when kept
    // alive); a list loses its first entry that is the element at index.
    static void removeAt(const Value& container, int index, bool keepAlive);

    // Adds the object to target at position (appended when position is
    // below 0) and remembers target as its container.
    template <class T>
    static void placeIn(const Ref<T>& object, const Ref<FlxGroupBase>& target, int position = -1) {
        if (position < 0)
            target->addMember(object);
        else
            target->insertMember(position, object);
        object->container = target;
    }
    // An added object leaves the container it was added to, closing the gap.
    template <class T>
    static void takeOut(const Ref<T>& object) {
        if (!object->wasAdded) return;
        if (auto container = object->container.lock()) container->removeMember(object, true);
        object->wasAdded = false;
    }
};
