#pragma once
// The callbacks that start and drop scripts, preload assets and characters,
// fire chart events and steer the song: start the countdown, end, restart or
// leave the song, load another chart, read the song clock. They act on the
// running play state itself, also while the game-over overlay is open.
#include <optional>
#include <string>

#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaSongCallbacks {
public:
    static Value addLuaScript(TambleLua& host, const LuaArgs& args);
    static Value removeLuaScript(TambleLua& host, const LuaArgs& args);
    static Value addCharacterToList(TambleLua& host, const LuaArgs& args);
    static Value precacheImage(TambleLua& host, const LuaArgs& args);
    static Value precacheSound(TambleLua& host, const LuaArgs& args);
    static Value precacheMusic(TambleLua& host, const LuaArgs& args);
    static Value clearUnusedMemory(TambleLua& host, const LuaArgs& args);
    static Value triggerEvent(TambleLua& host, const LuaArgs& args);
    static Value startCountdown(TambleLua& host, const LuaArgs& args);
    static Value endSong(TambleLua& host, const LuaArgs& args);
    static Value restartSong(TambleLua& host, const LuaArgs& args);
    static Value exitSong(TambleLua& host, const LuaArgs& args);
    static Value loadSong(TambleLua& host, const LuaArgs& args);
    static Value getSongPosition(TambleLua& host, const LuaArgs& args);

    // The file a script name stands for: name + ".lua" in the mod folders
    // when it is there, else below "assets/"; nothing (and the debug line
    // "Script doesn't exist!") when neither exists.
    static std::optional<std::string> resolveScript(TambleLua& host, const std::optional<std::string>& name);
};
