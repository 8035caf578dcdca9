/*
 * Hooks a pair of handlers to the stage's key events and keeps the two listener ids, so that
 * remove takes off exactly what add put on. One flag ties the calls together: a second add without
 * a remove in between changes nothing, and the handlers passed to it are dropped.
 */
#include "StageKeyListeners.h"

#include <utility>

#include "ClientPrefs.h"
#include "flixel/FlxG.h"
#include "openfl/Stage.h"

namespace {

EventDispatcher::Listener forKeys(StageKeyListeners::Handler handler) {
    // Listeners receive the base Event, so the cast lets only keyboard events through to the
    // handler.
    return [handler = std::move(handler)](const Event& event) {
        if (auto key = dynamic_cast<const KeyboardEvent*>(&event)) handler(*key);
    };
}

}  // namespace

void StageKeyListeners::add(Handler onPress, Handler onRelease) {
    if (added_ || ClientPrefs::controllerMode || !FlxG::stage) return;
    down_ = FlxG::stage->addEventListener(EventType::KEY_DOWN, forKeys(std::move(onPress)));
    up_ = FlxG::stage->addEventListener(EventType::KEY_UP, forKeys(std::move(onRelease)));
    added_ = true;
}

void StageKeyListeners::remove() {
    if (!added_) return;
    if (FlxG::stage) {
        FlxG::stage->removeEventListener(EventType::KEY_DOWN, down_);
        FlxG::stage->removeEventListener(EventType::KEY_UP, up_);
    }
    added_ = false;
}

std::optional<int> StageKeyListeners::firstKeyOfLane(const ArrayRef& keysArray, int lane) {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (!keysArray || lane < 0 || static_cast<std::size_t>(lane) >= keysArray->size()) return std::nullopt;
    const Value& codes = keysArray->at(static_cast<std::size_t>(lane));
    if (codes.size() == 0) return std::nullopt;
    return codes.at(0).toInt();
}
