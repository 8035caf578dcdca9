#include "lua/LuaScriptObjects.h"

#include <algorithm>

#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayState.h"
#include "core/Reflect.h"
#include "core/ValueMap.h"

namespace {

template <class T>
Ref<T> entry(MapRef PlayState::*map, const std::string& tag) {
    auto state = PlayState::instance.lock();
    if (!state || !(*state.*map) || !(*state.*map)->has(Value(tag))) return nullptr;
    return (*state.*map)->get(Value(tag)).template asObject<T>();
}

}  // namespace

Ref<ModchartSprite> LuaScriptObjects::sprite(const std::string& tag) {
    return entry<ModchartSprite>(&PlayState::modchartSprites, tag);
}

Ref<ModchartText> LuaScriptObjects::text(const std::string& tag) {
    return entry<ModchartText>(&PlayState::modchartTexts, tag);
}

std::string LuaScriptObjects::withoutDots(std::string tag) {
    tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
    return tag;
}

int LuaScriptObjects::indexIn(const Ref<FlxGroupBase>& group, const Ref<FlxBasic>& object) {
    if (!group || !object) return -1;
    for (std::size_t i = 0; i < group->memberCount(); ++i)
        if (group->memberAt(i) == object) return static_cast<int>(i);
    return -1;
}

void LuaScriptObjects::removeAt(const Value& container, int index, bool keepAlive) {
    Value element = Reflect::elementAt(container, index);
    if (element.isNull()) return;
    if (!Reflect::isEngineGroup(container)) {
        Reflect::removeElement(container, element);
        return;
    }
    auto group = container.asObject<FlxGroupBase>();
    auto member = element.asObject<FlxBasic>();
    if (!group || !member) return;
    if (!keepAlive) member->kill();
    group->removeMember(member, true);
    if (!keepAlive) member->destroy();
}
