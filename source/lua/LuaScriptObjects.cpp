/*
 * Finds the sprites and texts that scripts made and takes objects out of groups or lists. Lookups
 * start from the running play state on each call and go through its tag maps, so nothing is cached
 * here between calls. A tag that is not found gives null, and callers have to test for it.
 */
#include "lua/LuaScriptObjects.h"

#include <algorithm>

#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/Reflect.h"
#include "core/ValueMap.h"

namespace {

// The entry of tag in one of the play state's tag maps; null when absent.
const Value* tagged(const MapRef& map, std::string_view tag) { return map ? map->findText(tag) : nullptr; }

// The member pointer picks which tag map to search. The found entry is a pointer into that map, so
// it is turned into a counted reference before the function returns.
template <class T>
Ref<T> entry(MapRef PlayState::*map, std::string_view tag) {
    auto state = PlayState::instance.lock();
    const Value* found = state ? tagged(*state.*map, tag) : nullptr;
    return found ? found->template asObject<T>() : nullptr;
}

}  // namespace

Ref<ModchartSprite> LuaScriptObjects::sprite(std::string_view tag) {
    return entry<ModchartSprite>(&PlayState::modchartSprites, tag);
}

Ref<ModchartText> LuaScriptObjects::text(std::string_view tag) {
    return entry<ModchartText>(&PlayState::modchartTexts, tag);
}

Value LuaScriptObjects::objectNamed(std::string_view name, bool textsToo) {
    auto state = PlayState::instance.lock();
    if (!state) return Value();
    // An entry that holds null is passed over like a missing one, so the search goes on to the
    // texts and then the instance. A tag used by both a sprite and a text gives the sprite.
    if (const Value* sprite = tagged(state->modchartSprites, name); sprite && !sprite->isNull()) return *sprite;
    if (textsToo) {
        if (const Value* text = tagged(state->modchartTexts, name); text && !text->isNull()) return *text;
    }
    return Reflect::getProperty(TambleLua::getInstance(), name);
}

std::string LuaScriptObjects::withoutDots(std::string tag) {
    // remove only moves the kept characters forward and returns their new end; erase then cuts the
    // rest, so "a.b.c" becomes "abc".
    tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
    return tag;
}

int LuaScriptObjects::indexIn(const Ref<FlxGroupBase>& group, const Ref<FlxBasic>& object) {
    // A null object is turned away first, because it would otherwise match an empty place in the
    // member list.
    if (!group || !object) return -1;
    for (std::size_t i = 0; i < group->memberCount(); ++i)
        if (group->memberAt(i) == object) return static_cast<int>(i);
    return -1;
}

void LuaScriptObjects::removeAt(const Value& container, int index, bool keepAlive) {
    Value element = Reflect::elementAt(container, index);
    if (element.isNull()) return;
    if (!Reflect::isEngineGroup(container)) {
        // Removal goes by element and not by place: for the list a, b, a and index 2 the first a
        // goes, leaving b, a.
        Reflect::removeElement(container, element);
        return;
    }
    auto group = container.asObject<FlxGroupBase>();
    auto member = element.asObject<FlxBasic>();
    if (!group || !member) return;
    if (!keepAlive) member->kill();
    // The local member reference keeps the object alive after the group lets go of it, so destroy
    // can still run on it, once it is out of the list.
    group->removeMember(member, true);
    if (!keepAlive) member->destroy();
}
