#include "lua/LuaCallDepth.h"

#include <string>

#include "core/Trace.h"

int LuaCallDepth::depth_ = 0;

LuaCallDepth::LuaCallDepth(std::string_view what) : allowed_(depth_ < LIMIT) {
    if (allowed_) {
        ++depth_;
    } else {
        Log::trace("Script calls nested too deeply: " + std::string(what));
    }
}

LuaCallDepth::~LuaCallDepth() {
    if (allowed_) --depth_;
}
