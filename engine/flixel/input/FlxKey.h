#pragma once
// The engine's key codes by name, for scripts and saved key bindings: the
// platform's codes (platform/KeyCodes.h) with their names.
#include <map>
#include <string>
#include <string_view>

#include "platform/KeyCodes.h"

class FlxKey : public KeyCodes {
public:
    // Code -> name for every named key (ANY included, NONE has no entry).
    static const std::map<int, std::string>& toStringMap();
    // Name -> code; the inverse of toStringMap.
    static const std::map<std::string, int, std::less<>>& fromStringMap();

    // The code of a name (case-insensitive), NONE when there is none.
    static int fromString(std::string_view name);
    // The name of a code, "" when it has none.
    static std::string toString(int code);
};
