/*
 * Holds the engine's globals and carries them from setup to teardown. initServices fills the
 * service slots that are empty, and resetGlobals puts the settings back to their start values and
 * lets the services go. A state change is only requested here: switchState and resetState hand the
 * next state to the game, which swaps it in at the start of a step. The statics table gives
 * scripts part of the same globals, and statesThatCannotReset tries the rebuilding that resetState
 * depends on without touching the running state.
 */
#include "flixel/FlxG.h"

#include <algorithm>
#include <typeinfo>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/effects/FlxFlickerManager.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/math/FlxRect.h"
#include "flixel/system/FlxAssets.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimerManager.h"
#include "openfl/Stage.h"
#include "openfl/text/Font.h"
#include "openfl/utils/Assets.h"
#include "platform/Runtime.h"
#include "render/GlyphCache.h"

// The start values below are repeated in resetGlobals; a change to one must be made in the other.
int FlxG::width = 1280;
int FlxG::height = 720;
double FlxG::elapsed = 1.0 / 60.0;
bool FlxG::fixedTimestep = true;
double FlxG::maxElapsed = 0.1;
bool FlxG::autoPause = true;
Ref<FlxGame> FlxG::game;
Ref<Stage> FlxG::stage;
Ref<FlxState> FlxG::state;
Ref<FlxSoundFrontEnd> FlxG::sound;
Ref<FlxCameraFrontEnd> FlxG::cameras;
Ref<FlxBitmapFrontEnd> FlxG::bitmap;
Ref<FlxKeyboard> FlxG::keys;
Ref<FlxMouse> FlxG::mouse;
Ref<FlxGamepadManager> FlxG::gamepads;
Ref<FlxCamera> FlxG::camera;
Ref<FlxSave> FlxG::save;
Ref<FlxRandom> FlxG::random;
// Created with the static itself rather than in initServices, so it can be used before any game
// exists.
Ref<FlxRect> FlxG::worldBounds = makeRef<FlxRect>();
int FlxG::updateFramerate_ = 60;
int FlxG::drawFramerate_ = 60;

int FlxG::updateFramerate() { return updateFramerate_; }
// Rates below 1 would stall the loop: they are ignored and the current rate stays.
void FlxG::setUpdateFramerate(int framerate) {
    if (framerate >= 1) updateFramerate_ = framerate;
}
int FlxG::drawFramerate() { return drawFramerate_; }
void FlxG::setDrawFramerate(int framerate) {
    if (framerate >= 1) drawFramerate_ = framerate;
}

bool FlxG::fullscreen() { return game ? game->fullscreen() : false; }
void FlxG::setFullscreen(bool fullscreen) {
    if (game) game->setFullscreen(fullscreen);
}

void FlxG::switchState(const Ref<FlxState>& next) {
    if (!game || !next) return;
    // The running state can refuse by returning false from switchTo, and the request is then
    // dropped. Without a current state nobody is asked.
    if (state && !state->switchTo(next)) return;
    game->requestSwitch(next);
}

// The statics scripts reach as "flixel.FlxG".
REFLECT_STATICS(FlxG, "flixel.FlxG") {
    c.staticField("width", &FlxG::width);
    c.staticField("height", &FlxG::height);
    // Read-only for scripts, because the game loop writes it at every step.
    c.staticReadOnly("elapsed", &FlxG::elapsed);
    c.staticField("fixedTimestep", &FlxG::fixedTimestep);
    c.staticField("maxElapsed", &FlxG::maxElapsed);
    c.staticField("autoPause", &FlxG::autoPause);
    // Goes through the setters, so a script's rate below 1 is ignored just like one from C++.
    c.staticProperty("updateFramerate", &FlxG::updateFramerate, &FlxG::setUpdateFramerate);
    c.staticProperty("drawFramerate", &FlxG::drawFramerate, &FlxG::setDrawFramerate);
    c.staticProperty("fullscreen", &FlxG::fullscreen, &FlxG::setFullscreen);
    c.staticReadOnly("camera", &FlxG::camera);
    c.staticReadOnly("sound", &FlxG::sound);
    c.staticReadOnly("mouse", &FlxG::mouse);
    c.staticReadOnly("keys", &FlxG::keys);
    c.staticReadOnly("save", &FlxG::save);
    c.staticMethod("resetState", &FlxG::resetState);
}

// A fresh instance of the state's own class: its newInstance, else the
// class factory when the registered class is exactly the state's class.
Ref<FlxState> FlxG::freshInstanceOf(const Ref<FlxState>& state) {
    if (!state) return nullptr;
    const FlxState& current = *state;
    if (Ref<FlxState> fresh = current.newInstance()) return fresh;
    Ref<FlxState> made = Type::createInstance(current.classInfo()).asObject<FlxState>();
    // If a subclass reports the class info of its base, the factory builds the base. Comparing the
    // dynamic types rejects that object, so a reset never lands in a different class.
    if (made && typeid(*made) == typeid(current)) return made;
    return nullptr;
}

// Unlike switchState, this does not ask the state's switchTo: the request goes straight to the
// game.
void FlxG::resetState() {
    if (!game || !state) return;
    Ref<FlxState> fresh = freshInstanceOf(state);
    // Without a replacement nothing is requested, and the log names both the C++ type and the
    // registered class so the two can be compared.
    if (!fresh) {
        const FlxState& current = *state;
        const ClassInfo* cls = current.classInfo();
        Log::engine(std::string("resetState: cannot rebuild the state (C++ type ") + typeid(current).name() +
                    ", registered as " + (cls ? cls->fullName : std::string("nothing")) +
                    "): register its class with a factory or give it newInstance; the state stays");
        return;
    }
    game->requestSwitch(fresh);
}

std::vector<std::string> FlxG::statesThatCannotReset() {
    std::vector<std::string> names;
    const ClassInfo* stateClass = ClassRegistry::find(EngineClass::State);
    const ClassInfo* overlayClass = ClassRegistry::find(EngineClass::SubState);
    const std::vector<const ClassInfo*> classes = ClassRegistry::all();
    // A class other registered states derive from is a base, not a screen of its own.
    auto isBase = [&classes](const ClassInfo* cls) {
        // Looks at direct children only, comparing each class's immediate base.
        for (const ClassInfo* other : classes)
            if (other != cls && other->base == cls) return true;
        return false;
    };
    for (const ClassInfo* cls : classes) {
        if (!cls->isSubclassOf(stateClass) || cls->isSubclassOf(overlayClass)) continue;
        // A base that does have a factory is still checked, since it can be a screen itself.
        if (!cls->factory && isBase(cls)) continue;
        // freshInstanceOf needs a live object to start from, so the factory builds a sample first.
        // Without a factory both pointers stay null and the class is listed.
        Ref<FlxState> made = cls->factory ? Type::createInstance(cls).asObject<FlxState>() : nullptr;
        Ref<FlxState> fresh = made ? freshInstanceOf(made) : nullptr;
        // Catches a newInstance inherited from a parent: it returns an object, but one of the
        // parent's class.
        if (!fresh || fresh->classInfo() != cls) names.push_back(cls->fullName);
        // Both objects exist only for this check and never become the current state.
        if (made) made->destroy();
        if (fresh) fresh->destroy();
    }
    return names;
}

bool FlxG::overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) { return FlxObject::overlap(a, b); }

// Slots already filled are left alone, so a second call keeps the services in use, and one set
// beforehand stays.
void FlxG::initServices() {
    // Reads game at each call instead of capturing it, so the clock gives 0 before a game exists
    // and again after resetGlobals.
    Lib::clock = [] { return game ? game->ticks : 0; };
    Font::defaultFamily = FlxAssets::FONT_DEFAULT;
    if (!sound) sound = makeRef<FlxSoundFrontEnd>();
    if (!cameras) cameras = makeRef<FlxCameraFrontEnd>();
    if (!bitmap) bitmap = makeRef<FlxBitmapFrontEnd>();
    if (!keys) keys = makeRef<FlxKeyboard>();
    if (!mouse) mouse = makeRef<FlxMouse>();
    if (!gamepads) gamepads = makeRef<FlxGamepadManager>();
    if (!save) save = makeRef<FlxSave>();
    if (!random) {
        // A configured seed makes the random sequence repeatable from run to run.
        const EngineConfig& config = Runtime::config();
        random = config.hasSeed ? makeRef<FlxRandom>(static_cast<std::int64_t>(config.seed)) : makeRef<FlxRandom>();
    }
}

void FlxG::resetGlobals() {
    width = 1280;
    height = 720;
    elapsed = 1.0 / 60.0;
    fixedTimestep = true;
    maxElapsed = 0.1;
    autoPause = true;
    game = nullptr;
    stage = nullptr;
    state = nullptr;
    // From here on the service slots are empty: initServices has to run again before a game can
    // step.
    sound = nullptr;
    cameras = nullptr;
    bitmap = nullptr;
    keys = nullptr;
    mouse = nullptr;
    gamepads = nullptr;
    camera = nullptr;
    // The default list holds references of its own, so clearing camera alone would not release its
    // cameras.
    FlxCamera::defaultCameras.clear();
    FlxCamera::defaultZoom = 1;
    // Scopes may still be open at this point; their destructors cope with the emptied stack.
    FlxCamera::resetInheritance();
    FlxSprite::defaultAntialiasing = false;
    FlxGraphic::defaultPersist = false;
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    Assets::cache.clear();
    GlyphCache::clear();
    save = nullptr;
    random = nullptr;
    // Replaced by a new object instead of null, which keeps the promise that worldBounds is never
    // null.
    worldBounds = makeRef<FlxRect>();
    updateFramerate_ = 60;
    drawFramerate_ = 60;
    // Tweens and timers still running are ended as at a screen switch, so
    // the ones whose target holds them (a sprite's colour tween) let go.
    if (FlxTweenManager::globalManager) FlxTweenManager::globalManager->clear();
    if (FlxTimerManager::globalManager) FlxTimerManager::globalManager->clear();
    // Dropped only after clear, since releasing the manager would not by itself end what its
    // tweens hold.
    FlxTweenManager::globalManager = nullptr;
    FlxTimerManager::globalManager = nullptr;
    FlxFlickerManager::globalManager = nullptr;
}
