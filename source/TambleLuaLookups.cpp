// The operations the callbacks share: objects by tag and dotted path,
// tween and timer tags, name tables, frame loading and the host's debug
// output. All but luaTrace read the running play state and give null (or do
// nothing) when there is none.
#include <algorithm>

#include "ModchartSprite.h"
#include "ModchartText.h"
#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"
#include "lua/LuaScriptObjects.h"

namespace {

// Locking the weak static instance gives the caller a strong reference, so the state stays alive
// for the length of its work. The result is null outside a play state, so callers test it before
// touching the maps.
Ref<PlayState> playState() { return PlayState::instance.lock(); }

// The entry of tag in one of the play state's tag maps, or null.
Value tagged(const MapRef& map, const std::string& tag) {
    // A null map, an unknown tag and a tag stored with null all give the same null value, so
    // callers need only one isNull() test.
    return map && map->has(Value(tag)) ? map->get(Value(tag)) : Value();
}

// Makes names from scripts forgiving: " Tex " and "tex" become the same key. Blend modes, eases
// and frame kinds go through here.
std::string lowerTrimmed(const std::string& name) { return StringTools::toLowerCase(StringTools::trim(name)); }

// The game-over overlay's class; its static "instance" is the open overlay.
constexpr std::string_view kGameOverClass = "GameOverSubstate";

}  // namespace

Value TambleLua::getInstance() {
    auto state = playState();
    if (state && state->isDead) {
        // The overlay is read by name: it is built apart from the scripts.
        // Until it has opened, field names keep referring to the play state.
        Value overlay = Reflect::getStatic(ClassRegistry::resolve(kGameOverClass), "instance");
        // An overlay that was destroyed but is still held by the static is passed over, so names
        // fall back to the play state instead of reaching a dead object.
        Ref<Object> object = overlay.asObject();
        if (!overlay.isNull() && !(object && object->isDestroyed())) return overlay;
    }
    return Value(state);
}

// The order decides who wins when names clash: a sprite tag hides a text tag, and both hide a
// field of the same name. The tag maps belong to the play state even while the game-over overlay
// is open; only the final field lookup moves to the overlay through getInstance().
Value TambleLua::getObjectDirectly(const std::string& name, bool checkForTextsToo) {
    auto state = playState();
    if (!state) return Value();
    if (Value sprite = tagged(state->modchartSprites, name); !sprite.isNull()) return sprite;
    if (checkForTextsToo) {
        if (Value text = tagged(state->modchartTexts, name); !text.isNull()) return text;
    }
    return Reflect::getProperty(getInstance(), name);
}

// Stops one segment short and returns the object that holds the last one, so the caller can read
// or write that last name itself. For {"boyfriend", "scale", "x"} it looks up boyfriend, steps to
// scale and returns scale. With a single segment the loop does not run and the looked-up object
// itself comes back.
Value TambleLua::getPropertyLoopThingWhatever(const std::vector<std::string>& segments, bool checkForTextsToo) {
    if (segments.empty()) return Value();
    Value holder = getObjectDirectly(segments.front(), checkForTextsToo);
    for (std::size_t i = 1; i + 1 < segments.size(); ++i) holder = Reflect::getProperty(holder, segments[i]);
    return holder;
}

Value TambleLua::getGroupStuff(const Value& object, const std::string& path) { return Reflect::getPath(object, path); }

void TambleLua::setGroupStuff(const Value& object, const std::string& path, const Value& value) {
    Reflect::setPath(object, path, value);
}

// Clears the tag for a new tween and returns the object to be tweened. The earlier tween under the
// tag is cancelled first, so it is gone even when the path leads nowhere and null is returned.
Value TambleLua::tweenShit(const std::string& tag, const std::string& path) {
    cancelTween(tag);
    std::string compact = path;
    // Drops spaces anywhere in the path, so "boyfriend . scale" splits into boyfriend and scale.
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    auto segments = StringTools::split(compact, ".");
    auto state = playState();
    if (!state || segments.empty()) return Value();
    Value target = Reflect::getProperty(getInstance(), segments.front());
    // Later hits overwrite earlier ones, so a text tag beats a sprite tag and both beat a field.
    // This differs from getObjectDirectly, where the sprite comes first.
    if (Value sprite = tagged(state->modchartSprites, segments.front()); !sprite.isNull()) target = sprite;
    if (Value text = tagged(state->modchartTexts, segments.front()); !text.isNull()) target = text;
    // Walks every segment, the last one included, because the result is the tween's target and not
    // the holder of a property.
    for (std::size_t i = 1; i < segments.size(); ++i) target = Reflect::getProperty(target, segments[i]);
    return target;
}

// An unknown tag does nothing, so this may be called before a tag is first used. The tween is
// stopped before it is destroyed, and the tag goes even when its entry is not a tween.
void TambleLua::cancelTween(const std::string& tag) {
    auto state = playState();
    if (!state || !state->modchartTweens || !state->modchartTweens->has(Value(tag))) return;
    if (auto tween = state->modchartTweens->get(Value(tag)).asObject<FlxTween>()) {
        tween->cancel();
        tween->destroy();
    }
    state->modchartTweens->remove(Value(tag));
}

// Follows the same steps as cancelTween, on the timer map: cancel, destroy, then free the tag for
// reuse.
void TambleLua::cancelTimer(const std::string& tag) {
    auto state = playState();
    if (!state || !state->modchartTimers || !state->modchartTimers->has(Value(tag))) return;
    if (auto timer = state->modchartTimers->get(Value(tag)).asObject<FlxTimer>()) {
        timer->cancel();
        timer->destroy();
    }
    state->modchartTimers->remove(Value(tag));
}

namespace {

// Kills the tagged object, takes it out of the members it was added to,
// destroys it and forgets the tag.
template <class T>
void resetTag(const MapRef& map, const std::string& tag) {
    if (!map || !map->has(Value(tag))) return;
    if (auto object = map->get(Value(tag)).asObject<T>()) {
        object->kill();
        // Must come before destroy(), or the members it was added to would still hold a destroyed
        // object.
        LuaScriptObjects::takeOut(object);
        object->destroy();
    }
    // Runs outside the type test, so the tag becomes free even when its entry is not a T.
    map->remove(Value(tag));
}

}  // namespace

void TambleLua::resetSpriteTag(const std::string& tag) {
    if (auto state = playState()) resetTag<ModchartSprite>(state->modchartSprites, tag);
}

void TambleLua::resetTextTag(const std::string& tag) {
    if (auto state = playState()) resetTag<ModchartText>(state->modchartTexts, tag);
}

// A tag hit ends the search, even if its entry is not an FlxText. The fallback reads the play
// state directly and not getInstance(), so a field name keeps its meaning while the game-over
// overlay is open.
Ref<FlxText> TambleLua::getTextObject(const std::string& name) {
    auto state = playState();
    if (!state) return nullptr;
    if (Value text = tagged(state->modchartTexts, name); !text.isNull()) return text.asObject<FlxText>();
    return Reflect::getProperty(Value(state), name).asObject<FlxText>();
}

// Case is ignored but spaces are not trimmed, and any name not listed gives the game camera: "HUD"
// finds camHUD, while " hud" ends at camGame.
Ref<FlxCamera> TambleLua::cameraFromString(const std::string& name) {
    auto state = playState();
    if (!state) return nullptr;
    std::string key = StringTools::toLowerCase(name);
    if (key == "camhud" || key == "hud") return state->camHUD;
    if (key == "camother" || key == "other") return state->camOther;
    return state->camGame;
}

BlendMode TambleLua::blendModeFromString(const std::string& name) { return BlendModes::fromName(lowerTrimmed(name)); }

EaseCurve TambleLua::getFlxEaseByString(const std::string& name) {
    std::string key = lowerTrimmed(name);
    for (const std::string& curve : FlxEase::names()) {
        // Both sides are lowered for the comparison, but byName gets the listed spelling. So "
        // QUADOUT " finds a curve listed as quadOut.
        if (StringTools::toLowerCase(curve) == key) return FlxEase::byName(curve);
    }
    // An unknown or misspelt name yields the linear curve, so callers always get a usable
    // function.
    return &FlxEase::linear;
}

void TambleLua::loadFrames(const Ref<FlxSprite>& sprite, const std::string& image, const std::string& type) {
    if (!sprite) return;
    std::string kind = lowerTrimmed(type);
    if (kind == "texture" || kind == "textureatlas" || kind == "tex") {
        sprite->setFrames(AtlasFrameMaker::construct(image));
    } else if (kind == "texture_noaa" || kind == "textureatlas_noaa" || kind == "tex_noaa") {
        sprite->setFrames(AtlasFrameMaker::construct(image, std::nullopt, true));
    } else if (kind == "packer" || kind == "packeratlas" || kind == "pac") {
        sprite->setFrames(Paths::getPackerAtlas(image));
    } else {
        // Every kind not named above ends here, misspelt ones included, so Sparrow is the default
        // format.
        sprite->setFrames(Paths::getSparrowAtlas(image));
    }
}

void TambleLua::luaTrace(const std::string& text, bool ignoreCheck, bool deprecated) {
    // The two gates are independent: ignoreCheck lifts only the debug-mode test, so a deprecation
    // message still needs luaDeprecatedWarnings.
    if (!ignoreCheck && !getBool("luaDebugMode")) return;
    if (deprecated && !getBool("luaDeprecatedWarnings")) return;
    auto state = playState();
    // The on-screen line needs a play state with a debug group; the log line below is written
    // either way.
    if (state && state->luaDebugGroup) state->addTextToDebug(text);
    Log::trace(text);
}
