#pragma once
// The callbacks that start a cutscene from a script, usually one that held
// the countdown back: a JSON dialogue of the song's data folder (the mod's
// copy first) and a video. A dialogue file that is missing, refused by the
// path check or unreadable lets the song go on at once (its end when it is
// ending, else the countdown); one without lines, and a missing video, only
// report, so a held-back countdown stays held back.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaCutsceneCallbacks {
public:
    static Value startDialogue(TambleLua& host, const LuaArgs& args);
    static Value startVideo(TambleLua& host, const LuaArgs& args);
};
