#pragma once
// The callbacks of a script's own save slots and of text files. A slot is
// bound by name under a folder of the per-user save storage (default
// "vexelenginemods") and shared by the song's scripts through the play
// state's `modchartSaves`; its fields hold what script values convert to
// and are written only when a script flushes the slot. The folder and the
// name pass the save-slot path check of Paths first: a refused pair binds
// nothing, and the name then behaves as one never initialised. Text files
// are read from the mod folders, then the assets, through the path check.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaSaveCallbacks {
public:
    static constexpr const char* DEFAULT_FOLDER = "vexelenginemods";

    static Value initSaveData(TambleLua& host, const LuaArgs& args);
    static Value flushSaveData(TambleLua& host, const LuaArgs& args);
    static Value getDataFromSave(TambleLua& host, const LuaArgs& args);
    static Value setDataFromSave(TambleLua& host, const LuaArgs& args);
    static Value getTextFromFile(TambleLua& host, const LuaArgs& args);
};
