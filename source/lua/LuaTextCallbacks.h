#pragma once
// The callbacks of script texts: made under a tag, restyled and read back
// (also the play state's own texts by field name), shown and removed; and
// the debug print that always shows.
#include "core/Value.h"

class LuaArgs;
class TambleLua;

class LuaTextCallbacks {
public:
    static Value makeLuaText(TambleLua& host, const LuaArgs& args);
    static Value setTextString(TambleLua& host, const LuaArgs& args);
    static Value setTextSize(TambleLua& host, const LuaArgs& args);
    static Value setTextWidth(TambleLua& host, const LuaArgs& args);
    static Value setTextBorder(TambleLua& host, const LuaArgs& args);
    static Value setTextColor(TambleLua& host, const LuaArgs& args);
    static Value setTextFont(TambleLua& host, const LuaArgs& args);
    static Value setTextItalic(TambleLua& host, const LuaArgs& args);
    static Value setTextAlignment(TambleLua& host, const LuaArgs& args);
    static Value getTextString(TambleLua& host, const LuaArgs& args);
    static Value getTextSize(TambleLua& host, const LuaArgs& args);
    static Value getTextFont(TambleLua& host, const LuaArgs& args);
    static Value getTextWidth(TambleLua& host, const LuaArgs& args);
    static Value addLuaText(TambleLua& host, const LuaArgs& args);
    static Value removeLuaText(TambleLua& host, const LuaArgs& args);
    static Value debugPrint(TambleLua& host, const LuaArgs& args);
};
