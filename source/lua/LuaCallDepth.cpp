#include "lua/LuaCallDepth.h"

#include <string>

#include "core/Trace.h"

int LuaCallDepth::depth_ = 0;

void LuaCallDepth::refuse(std::string_view what) { Log::trace("Script calls nested too deeply: " + std::string(what)); }
