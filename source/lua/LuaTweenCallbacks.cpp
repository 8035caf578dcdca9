#include "lua/LuaTweenCallbacks.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PlayState.h"
#include "StrumNote.h"
#include "TambleLua.h"
#include "core/Math.h"
#include "core/ScriptError.h"
#include "core/ValueMap.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

std::string tagOf(const LuaArgs& args) { return args.text(0, "null"); }

// The tween has run to its end: its tag is freed first (when it still names
// this tween), so a handler that starts a new tween under the same tag keeps
// it tagged; then every script hears of it.
void tweenCompleted(const std::string& tag, const Ref<FlxTween>& tween) {
    auto state = playState();
    if (!state) return;
    const MapRef& tweens = state->modchartTweens;
    if (tweens && tweens->get(Value(tag)).objectHandle() == tween) tweens->remove(Value(tag));
    state->callOnLuas("onTweenCompleted", {Value(tag)});
}

TweenOptions optionsFor(const std::string& tag, const LuaArgs& args) {
    TweenOptions options;
    options.ease = TambleLua::getFlxEaseByString(args.text(4, ""));
    options.onComplete = [tag](const Ref<FlxTween>& tween) { tweenCompleted(tag, tween); };
    return options;
}

void keepUnder(const std::string& tag, const Ref<FlxTween>& tween) {
    if (auto state = playState(); state && state->modchartTweens) state->modchartTweens->set(Value(tag), Value(tween));
}

// One numeric field of target to the script's value over its duration.
void startFieldTween(const std::string& tag, const Ref<Object>& target, const char* field, const LuaArgs& args) {
    std::vector<std::pair<std::string, double>> values{{field, args.number(2)}};
    keepUnder(tag, FlxTween::tween(target, values, args.number(3), optionsFor(tag, args)));
}

// The object a doTween callback animates, found by path after the tag's
// tween is cancelled; null (with the debug line) when there is none or the
// path ends at a plain value such as a number.
Value objectToTween(TambleLua& host, const std::string& tag, const LuaArgs& args) {
    std::string path = args.text(1, "null");
    Value object = TambleLua::tweenShit(tag, path);
    if (object.isObject() && object.asObject()) return object;
    host.luaTrace("Couldnt find object: " + path);
    return Value();
}

Value tweenFieldByPath(TambleLua& host, const LuaArgs& args, const char* field) {
    std::string tag = tagOf(args);
    Value object = objectToTween(host, tag, args);
    if (!object.isNull()) startFieldTween(tag, object.asObject(), field, args);
    return Value();
}

// The receptor a noteTween callback animates: the number (negative as 0)
// modulo the receptor count. Without receptors (before the countdown builds
// them) the call is an error of the script.
Ref<StrumNote> receptorAt(const LuaArgs& args) {
    auto state = playState();
    if (!state) return nullptr;
    if (!state->strumLineNotes || state->strumLineNotes->members.empty())
        throw ScriptError("There are no receptors to tween yet");
    const auto& receptors = state->strumLineNotes->members;
    const auto number = static_cast<std::size_t>(std::max(0, args.integer(1)));
    const Ref<StrumNote>& receptor = receptors[number % receptors.size()];
    return receptor && !receptor->destroyed() ? receptor : nullptr;
}

Value tweenReceptor(const LuaArgs& args, const char* field) {
    std::string tag = tagOf(args);
    TambleLua::cancelTween(tag);
    if (auto receptor = receptorAt(args)) startFieldTween(tag, receptor, field, args);
    return Value();
}

// The sprite's colour with its alpha byte taken from its alpha.
FlxColor currentColorOf(const Value& object) {
    auto sprite = object.asObject<FlxSprite>();
    if (!sprite) return FlxColor(0);
    const auto alphaByte = static_cast<std::uint32_t>(std::clamp(Math::round(sprite->alpha() * 255), 0, 255));
    return FlxColor((sprite->color() & 0x00FFFFFFu) | (alphaByte << 24));
}

}  // namespace

Value LuaTweenCallbacks::doTweenX(TambleLua& host, const LuaArgs& args) { return tweenFieldByPath(host, args, "x"); }
Value LuaTweenCallbacks::doTweenY(TambleLua& host, const LuaArgs& args) { return tweenFieldByPath(host, args, "y"); }
Value LuaTweenCallbacks::doTweenAngle(TambleLua& host, const LuaArgs& args) {
    return tweenFieldByPath(host, args, "angle");
}
Value LuaTweenCallbacks::doTweenAlpha(TambleLua& host, const LuaArgs& args) {
    return tweenFieldByPath(host, args, "alpha");
}
Value LuaTweenCallbacks::doTweenZoom(TambleLua& host, const LuaArgs& args) {
    return tweenFieldByPath(host, args, "zoom");
}

Value LuaTweenCallbacks::doTweenColor(TambleLua& host, const LuaArgs& args) {
    std::string tag = tagOf(args);
    Value object = objectToTween(host, tag, args);
    if (object.isNull()) return Value();
    const FlxColor to(LuaColor::fromText(args.text(2, "null")));
    keepUnder(tag, FlxTween::color(object.asObject(), args.number(3), currentColorOf(object), to, optionsFor(tag, args)));
    return Value();
}

Value LuaTweenCallbacks::noteTweenX(TambleLua&, const LuaArgs& args) { return tweenReceptor(args, "x"); }
Value LuaTweenCallbacks::noteTweenY(TambleLua&, const LuaArgs& args) { return tweenReceptor(args, "y"); }
Value LuaTweenCallbacks::noteTweenAngle(TambleLua&, const LuaArgs& args) { return tweenReceptor(args, "angle"); }
Value LuaTweenCallbacks::noteTweenDirection(TambleLua&, const LuaArgs& args) {
    return tweenReceptor(args, "direction");
}
Value LuaTweenCallbacks::noteTweenAlpha(TambleLua&, const LuaArgs& args) { return tweenReceptor(args, "alpha"); }

Value LuaTweenCallbacks::cancelTween(TambleLua&, const LuaArgs& args) {
    TambleLua::cancelTween(tagOf(args));
    return Value();
}
