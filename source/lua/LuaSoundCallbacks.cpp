/*
 * Carries out script requests on two kinds of sound: the engine's single music slot and the sounds
 * the play state holds by tag in modchartSounds. Apart from playMusic and playSound, a callback
 * finds its sound through a shared lookup and touches nothing, or reports 0, when there is none. A
 * tag enters the map in playSound and leaves it in stopSound or in the end hook that playSound
 * attaches. Pausing, stopping and seeking reach tagged sounds only, while fades and volume use the
 * music for an empty tag.
 */
#include "lua/LuaSoundCallbacks.h"

#include <string>

#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ValueMap.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "lua/LuaArgs.h"
#include "lua/LuaScriptObjects.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// Nil and "" are the empty tag.
std::string tagOf(const LuaArgs& args) { return args.text(0, ""); }

Ref<FlxSound> music() { return FlxG::sound ? FlxG::sound->music : nullptr; }

// The sound stored under a tag; null for the empty tag or one not in use.
Ref<FlxSound> tagged(const std::string& tag) {
    auto state = playState();
    if (tag.empty() || !state || !state->modchartSounds) return nullptr;
    return state->modchartSounds->get(Value(tag)).asObject<FlxSound>();
}

// What the fade and volume callbacks act on: the music for the empty tag.
Ref<FlxSound> musicOrTagged(const std::string& tag) { return tag.empty() ? music() : tagged(tag); }

// A tagged sound has played to its end: the tag is freed (when it still
// names this sound), then every script hears of it.
void soundFinished(const std::string& tag, const FlxSound* sound) {
    auto state = playState();
    if (!state) return;
    // A script can reuse a tag before the older sound reports its end; the newer sound must then
    // keep its entry. A match also implies that the map exists, since tagged gives null without
    // one.
    if (tagged(tag).get() == sound) state->modchartSounds->remove(Value(tag));
    // Comes after the removal, so a script that starts a new sound under the same tag in its
    // handler does not lose it.
    state->callOnLuas("onSoundFinished", {Value(tag)});
}

// The fade's own arguments begin at first: 1 after a tag, 0 without one. With first 1, the script
// arguments ("", 2) fade the music from volume 0 to 1 over 2 seconds.
void fadeIn(const Ref<FlxSound>& sound, const LuaArgs& args, std::size_t first) {
    if (sound) sound->fadeIn(args.number(first), args.number(first + 1, 0), args.number(first + 2, 1));
}

void fadeOut(const Ref<FlxSound>& sound, const LuaArgs& args, std::size_t first) {
    if (sound) sound->fadeOut(args.number(first), args.number(first + 1, 0));
}

}  // namespace

Value LuaSoundCallbacks::playMusic(TambleLua&, const LuaArgs& args) {
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music(args.text(0, "null")), args.number(1, 1), args.flag(2));
    return Value();
}

Value LuaSoundCallbacks::playSound(TambleLua&, const LuaArgs& args) {
    if (!FlxG::sound) return Value();
    const std::string name = args.text(0, "null");
    const double volume = args.number(1, 1);
    std::string tag = args.text(2, "");
    if (tag.empty()) {
        FlxG::sound->play(Paths::sound(name), volume);
        return Value();
    }
    // With no map to keep it in, a tagged sound is not played at all.
    auto state = playState();
    if (!state || !state->modchartSounds) return Value();
    tag = LuaScriptObjects::withoutDots(tag);
    // Once the tag is overwritten no callback could reach the old sound, so it is stopped first.
    if (auto old = tagged(tag)) old->stop();
    auto sound = FlxG::sound->play(Paths::sound(name), volume, false, nullptr, true);
    // The hook holds a raw pointer because a Ref to the sound inside its own hook would keep it
    // alive in a cycle. The pointer is compared, not dereferenced.
    sound->onComplete = [tag, raw = sound.get()] { soundFinished(tag, raw); };
    state->modchartSounds->set(Value(tag), Value(sound));
    return Value();
}

Value LuaSoundCallbacks::stopSound(TambleLua&, const LuaArgs& args) {
    const std::string tag = tagOf(args);
    if (auto sound = tagged(tag)) {
        sound->stop();
        playState()->modchartSounds->remove(Value(tag));
    }
    return Value();
}

Value LuaSoundCallbacks::pauseSound(TambleLua&, const LuaArgs& args) {
    if (auto sound = tagged(tagOf(args))) sound->pause();
    return Value();
}

Value LuaSoundCallbacks::resumeSound(TambleLua&, const LuaArgs& args) {
    if (auto sound = tagged(tagOf(args))) sound->play();
    return Value();
}

Value LuaSoundCallbacks::soundFadeIn(TambleLua&, const LuaArgs& args) {
    fadeIn(musicOrTagged(tagOf(args)), args, 1);
    return Value();
}

Value LuaSoundCallbacks::soundFadeOut(TambleLua&, const LuaArgs& args) {
    fadeOut(musicOrTagged(tagOf(args)), args, 1);
    return Value();
}

Value LuaSoundCallbacks::soundFadeCancel(TambleLua&, const LuaArgs& args) {
    auto sound = musicOrTagged(tagOf(args));
    if (sound && sound->fadeTween) {
        // Cancelling halts the fade where it is, so the volume stays at the value reached so far.
        sound->fadeTween->cancel();
        sound->fadeTween = nullptr;
    }
    return Value();
}

Value LuaSoundCallbacks::getSoundVolume(TambleLua&, const LuaArgs& args) {
    auto sound = musicOrTagged(tagOf(args));
    return Value(sound ? sound->volume() : 0.0);
}

Value LuaSoundCallbacks::setSoundVolume(TambleLua&, const LuaArgs& args) {
    if (auto sound = musicOrTagged(tagOf(args))) sound->setVolume(args.number(1));
    return Value();
}

Value LuaSoundCallbacks::getSoundTime(TambleLua&, const LuaArgs& args) {
    auto sound = tagged(tagOf(args));
    return Value(sound ? sound->time() : 0.0);
}

Value LuaSoundCallbacks::setSoundTime(TambleLua&, const LuaArgs& args) {
    auto sound = tagged(tagOf(args));
    if (!sound) return Value();
    // Read before the pause, which would change the answer. A sound that was already paused is
    // moved but stays paused.
    const bool wasPlaying = sound->playing();
    sound->pause();
    sound->setTime(args.number(1));
    if (wasPlaying) sound->play();
    return Value();
}

Value LuaSoundCallbacks::musicFadeIn(TambleLua& host, const LuaArgs& args) {
    fadeIn(music(), args, 0);
    host.luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
    return Value();
}

Value LuaSoundCallbacks::musicFadeOut(TambleLua& host, const LuaArgs& args) {
    fadeOut(music(), args, 0);
    host.luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
    return Value();
}
