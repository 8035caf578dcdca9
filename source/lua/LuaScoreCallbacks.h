#pragma once
// The callbacks of the player's score, misses, hits and health, the rating
// texts the score line shows, and colour texts read as numbers. They always
// act on the running play state, also while the game-over overlay is open.
// A changed score, miss or hit count is rated again at once, so every
// script's globals hold the new values when the call returns; health is only
// stored (the frame caps it, the death check reads it).
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaScoreCallbacks {
public:
    static Value addScore(TambleLua& host, const LuaArgs& args);
    static Value addMisses(TambleLua& host, const LuaArgs& args);
    static Value addHits(TambleLua& host, const LuaArgs& args);
    static Value setScore(TambleLua& host, const LuaArgs& args);
    static Value setMisses(TambleLua& host, const LuaArgs& args);
    static Value setHits(TambleLua& host, const LuaArgs& args);
    static Value setHealth(TambleLua& host, const LuaArgs& args);
    static Value addHealth(TambleLua& host, const LuaArgs& args);
    static Value getHealth(TambleLua& host, const LuaArgs& args);
    static Value getColorFromHex(TambleLua& host, const LuaArgs& args);

    static Value setRatingPercent(TambleLua& host, const LuaArgs& args);
    static Value setRatingName(TambleLua& host, const LuaArgs& args);
    static Value setRatingFC(TambleLua& host, const LuaArgs& args);
};
