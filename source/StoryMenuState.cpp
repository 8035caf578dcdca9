#include "StoryMenuState.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"

MapRef StoryMenuState::weekCompleted = ValueMap::make();

REFLECT_CLASS(StoryMenuState, "StoryMenuState", MenuStandIn) {
    c.staticField("weekCompleted", &StoryMenuState::weekCompleted);
}

Ref<FlxState> StoryMenuState::newInstance() const { return makeRef<StoryMenuState>(); }

bool StoryMenuState::isWeekCompleted(std::string_view week) {
    if (!weekCompleted) return false;
    const Value& entry = weekCompleted->get(Value(std::string(week)));
    return entry.isBool() && entry.asBool();
}

void StoryMenuState::restoreWeekCompleted(const Value& stored) {
    if (stored.isMap()) {
        MapRef map = stored.asMap();
        for (const auto& key : map->keys()) {
            if (!key.isString()) {
                Log::trace("Ignoring the saved week progress: a key is not a week name");
                return;
            }
        }
        weekCompleted = map;
        return;
    }
    if (stored.isRecord()) {
        MapRef map = ValueMap::make();
        for (const auto& [key, value] : stored.asRecord()->entries()) map->set(Value(key), value);
        weekCompleted = map;
        return;
    }
    Log::trace("Ignoring the saved week progress: it is not a map");
}

void StoryMenuState::resetForTests() { weekCompleted = ValueMap::make(); }
