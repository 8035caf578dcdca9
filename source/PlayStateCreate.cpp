// The play state's creation, destruction and the making of its script hosts.
#include "CustomFadeTransition.h"
#include "DebugLuaText.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"

void PlayState::create() {
    Paths::clearStoredMemory();
    instance = self<PlayState>();

    // Three cameras: the scene, the HUD above it and, on top, the debug lines
    // and the wipe between screens. Objects without cameras of their own draw
    // on the scene camera only.
    camGame = makeRef<FlxCamera>();
    camHUD = makeRef<FlxCamera>();
    camOther = makeRef<FlxCamera>();
    camHUD->bgColor &= 0x00FFFFFFu;
    camOther->bgColor &= 0x00FFFFFFu;
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camHUD);
    FlxG::cameras->add(camOther);
    grpNoteSplashes = makeRef<FlxTypedGroup<NoteSplash>>();
    FlxCamera::defaultCameras = {camGame};
    CustomFadeTransition::nextCamera = camOther;
    persistentUpdate = true;
    persistentDraw = true;

    luaDebugGroup = makeRef<FlxTypedGroup<DebugLuaText>>();
    luaDebugGroup->setCameras({camOther});
    add(luaDebugGroup);

    MusicBeatState::create();
    Paths::clearUnusedMemory();
    CustomFadeTransition::nextCamera = camOther;
}

void PlayState::destroy() {
    if (destroyed()) return;
    // Scripts hear of the end directly, then stop; none is removed meanwhile.
    preventLuaRemove = true;
    ScriptHostList hosts = luaArray;
    for (const auto& host : hosts) {
        host->call("onDestroy", {});
        host->stop();
    }
    luaArray.clear();
    for (const auto& host : detachedLuas) host->stop();
    detachedLuas.clear();

    // What scripts started dies with the state.
    for (const auto& [tag, tween] : modchartTweens->entries())
        if (auto t = tween.asObject<FlxTween>()) t->cancel();
    for (const auto& [tag, timer] : modchartTimers->entries())
        if (auto t = timer.asObject<FlxTimer>()) t->cancel();
    for (const auto& [tag, sound] : modchartSounds->entries())
        if (auto s = sound.asObject<FlxSound>()) s->stop();

    if (instance.lock().get() == this) instance.reset();
    MusicBeatState::destroy();
}

Ref<TambleLua> PlayState::makeLuaHost(const std::string& path) {
    auto host = makeRef<TambleLua>(path);
    luaArray.push_back(host);
    return host;
}
