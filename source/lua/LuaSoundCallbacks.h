#pragma once
// The callbacks of script sounds and music: the engine's music replaced,
// sounds played once (untagged and forgotten, or kept under a tag in the
// play state's `modchartSounds`), paused, resumed, stopped and seeked, and
// volume fades, reads and writes of a tagged sound or, for an empty tag, of
// the music. A tagged sound that plays to its end frees its tag and every
// script hears "onSoundFinished". The two older music fade names warn after
// doing their work.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaSoundCallbacks {
public:
    static Value playMusic(TambleLua& host, const LuaArgs& args);
    static Value playSound(TambleLua& host, const LuaArgs& args);
    static Value stopSound(TambleLua& host, const LuaArgs& args);
    static Value pauseSound(TambleLua& host, const LuaArgs& args);
    static Value resumeSound(TambleLua& host, const LuaArgs& args);
    static Value soundFadeIn(TambleLua& host, const LuaArgs& args);
    static Value soundFadeOut(TambleLua& host, const LuaArgs& args);
    static Value soundFadeCancel(TambleLua& host, const LuaArgs& args);
    static Value getSoundVolume(TambleLua& host, const LuaArgs& args);
    static Value setSoundVolume(TambleLua& host, const LuaArgs& args);
    static Value getSoundTime(TambleLua& host, const LuaArgs& args);
    static Value setSoundTime(TambleLua& host, const LuaArgs& args);
    static Value musicFadeIn(TambleLua& host, const LuaArgs& args);
    static Value musicFadeOut(TambleLua& host, const LuaArgs& args);
};
