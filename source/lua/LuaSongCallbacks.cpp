/*
 * Lets scripts add and detach other scripts, preload assets, fire chart events and start, end,
 * restart, leave or change the song. Callbacks that need the play state lock it for the length of
 * the call and do nothing without one. Scripts are identified by the path resolveScript returns,
 * which is what ties addLuaScript to removeLuaScript. exitSong and loadSong go on working with the
 * old play state after asking for the switch, through the reference they hold.
 */
#include "lua/LuaSongCallbacks.h"

#include <algorithm>

#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "TambleLua.h"
#include "core/ScriptError.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "lua/LuaArgs.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// The first listed host made from path (exact, case-sensitive), or null.
Ref<TambleLua> hostOf(const ScriptHostList& hosts, const std::string& path) {
    // Empty entries in the list are skipped. If a script was added twice, the earlier host is the
    // one returned.
    auto it = std::find_if(hosts.begin(), hosts.end(), [&](const Ref<TambleLua>& h) { return h && h->scriptName == path; });
    return it == hosts.end() ? nullptr : *it;
}

// A parameter's text form for a chart event: numbers and flags as text, nil absent.
NullableString eventValue(const LuaArgs& args, std::size_t i) { return args.text(i); }

}  // namespace

// The extension is always appended, so a script passes "scripts/a" and not "scripts/a.lua". The
// mod folders are tried before "assets/", so a mod's file hides a base file of the same name.
std::optional<std::string> LuaSongCallbacks::resolveScript(TambleLua& host, const std::optional<std::string>& name) {
    std::string file = name.value_or("null") + ".lua";
    std::string modPath = Paths::modFolders(file);
    if (Paths::existsOnDisk(modPath)) return modPath;
    std::string basePath = "assets/" + file;
    if (Paths::existsOnDisk(basePath)) return basePath;
    host.luaTrace("Script doesn't exist!");
    return std::nullopt;
}

Value LuaSongCallbacks::addLuaScript(TambleLua& host, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    auto path = resolveScript(host, args.text(0));
    if (!path) return Value();
    // A true second argument skips this check and lets the same file run in several hosts at once.
    if (!args.flag(1) && hostOf(state->luaArray, *path)) {
        host.luaTrace("The script \"" + *path + "\" is already running!");
        return Value();
    }
    state->makeLuaHost(*path);
    return Value();
}

Value LuaSongCallbacks::removeLuaScript(TambleLua& host, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    auto path = resolveScript(host, args.text(0));
    // A true second argument leaves the script in the list, though a name that cannot be resolved
    // is still reported first.
    if (!path || args.flag(1)) return Value();
    // The removed reference keeps the host alive between the erase and the push into detachedLuas.
    // This matters when a script removes itself, as its host is still running this very call.
    if (auto removed = hostOf(state->luaArray, *path)) {
        state->luaArray.erase(std::find(state->luaArray.begin(), state->luaArray.end(), removed));
        // Not stopped: it keeps its state until the play state ends.
        state->detachedLuas.push_back(removed);
    }
    return Value();
}

Value LuaSongCallbacks::addCharacterToList(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    std::string kind = StringTools::toLowerCase(args.text(1, ""));
    // Case does not matter: "DAD" gives 1 and "GirlFriend" gives 2. Anything else, an omitted kind
    // included, gives 0.
    int type = kind == "dad" ? 1 : (kind == "gf" || kind == "girlfriend") ? 2 : 0;
    state->addCharacterToList(args.text(0, "null"), type);
    return Value();
}

Value LuaSongCallbacks::precacheImage(TambleLua&, const LuaArgs& args) {
    // The returned image is dropped; the call is made only for the loading it causes.
    Paths::image(args.text(0, "null"));
    return Value();
}

Value LuaSongCallbacks::precacheSound(TambleLua&, const LuaArgs& args) {
    CoolUtil::precacheSound(args.text(0, "null"));
    return Value();
}

Value LuaSongCallbacks::precacheMusic(TambleLua&, const LuaArgs& args) {
    CoolUtil::precacheMusic(args.text(0, "null"));
    return Value();
}

Value LuaSongCallbacks::clearUnusedMemory(TambleLua&, const LuaArgs&) {
    Paths::clearUnusedMemory();
    return Value(true);
}

Value LuaSongCallbacks::triggerEvent(TambleLua&, const LuaArgs& args) {
    if (auto state = playState()) state->triggerEventNote(args.text(0), eventValue(args, 1), eventValue(args, 2));
    return Value();
}

Value LuaSongCallbacks::startCountdown(TambleLua&, const LuaArgs&) {
    if (auto state = playState()) state->startCountdown();
    return Value();
}

Value LuaSongCallbacks::endSong(TambleLua&, const LuaArgs&) {
    if (auto state = playState()) {
        state->KillNotes();
        state->endSong();
    }
    return Value();
}

Value LuaSongCallbacks::restartSong(TambleLua&, const LuaArgs& args) {
    if (auto state = playState()) state->persistentUpdate = false;
    // Runs even without a play state, unlike most callbacks here; only the line before depends on
    // one.
    PauseSubState::restartSong(args.flag(0));
    return Value();
}

Value LuaSongCallbacks::exitSong(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    if (args.flag(0)) {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }
    PlayState::cancelMusicFadeTween();
    // Tests the flag and not the argument, so a skip that was already set elsewhere also leaves
    // the fade without a camera.
    CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : state->camOther;
    if (PlayState::isStoryMode)
        MusicBeatState::switchState(makeRef<StoryMenuState>());
    else
        MusicBeatState::switchState(makeRef<FreeplayState>());
    FlxG::sound->playMusic(Paths::music("freakyMenu"));
    PlayState::changedDifficulty = false;
    PlayState::chartingMode = false;
    // state is still valid after the switch was asked for, because this function holds its own
    // reference.
    state->transitioning = true;
    return Value();
}

Value LuaSongCallbacks::loadSong(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    std::string name = args.text(0, "");
    // An empty or omitted name means the current song, so a script can change the difficulty
    // alone.
    if (name.empty()) name = PlayState::SONG.get("song").toString();
    int difficulty = args.integer(1, -1);
    // -1 stands for "not given", so passing it outright also keeps the current difficulty.
    if (difficulty == -1) difficulty = PlayState::storyDifficulty;
    std::string key = Highscore::formatSong(name, difficulty);
    // The chart is read before anything is changed. If it is null, the throw below leaves SONG,
    // the difficulty and the running state as they were.
    SongRecord chart = Song::loadFromJson(key, name);
    // A chart that cannot be read ends the script's call; the song goes on.
    if (chart.isNull()) throw ScriptError("Could not load the chart " + key);
    // Both values are static and outlive the old play state, and they are set before the new one
    // is created below.
    PlayState::SONG = chart;
    PlayState::storyDifficulty = difficulty;
    state->persistentUpdate = false;
    MusicBeatState::switchState(LoadingState::getNextState(makeRef<PlayState>()));
    // The old song's music and vocals are paused and muted here, each only if it exists.
    if (FlxG::sound->music) {
        FlxG::sound->music->pause();
        FlxG::sound->music->setVolume(0);
    }
    if (state->vocals) {
        state->vocals->pause();
        state->vocals->setVolume(0);
    }
    return Value();
}

// Reads Conductor directly, so it also answers when there is no play state.
Value LuaSongCallbacks::getSongPosition(TambleLua&, const LuaArgs&) { return Value(Conductor::songPosition); }
