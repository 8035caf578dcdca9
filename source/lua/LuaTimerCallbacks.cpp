#include "lua/LuaTimerCallbacks.h"

#include <string>

#include "PlayState.h"
#include "TambleLua.h"
#include "core/ValueMap.h"
#include "flixel/util/FlxTimer.h"
#include "lua/LuaArgs.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// A loop of the timer has ended: the last one frees the tag (when it still
// names this timer), then every script hears of it with the loop count and
// the loops left (negative and falling for a timer without end).
void loopEnded(const std::string& tag, const Ref<FlxTimer>& timer) {
    auto state = playState();
    if (!state || !timer) return;
    const MapRef& timers = state->modchartTimers;
    if (timer->finished() && timers && timers->get(Value(tag)).objectHandle() == timer) timers->remove(Value(tag));
    state->callOnLuas("onTimerCompleted", {Value(tag), Value(timer->loops), Value(timer->loopsLeft())});
}

}  // namespace

Value LuaTimerCallbacks::runTimer(TambleLua&, const LuaArgs& args) {
    std::string tag = args.text(0, "null");
    TambleLua::cancelTimer(tag);
    auto state = playState();
    if (!state || !state->modchartTimers) return Value();
    auto timer = makeRef<FlxTimer>();
    timer->start(
        args.number(1, 1), [tag](const Ref<FlxTimer>& self) { loopEnded(tag, self); }, args.integer(2, 1));
    state->modchartTimers->set(Value(tag), Value(timer));
    return Value();
}

Value LuaTimerCallbacks::cancelTimer(TambleLua&, const LuaArgs& args) {
    TambleLua::cancelTimer(args.text(0, "null"));
    return Value();
}
