#pragma once
// One line of script debug output: white text with a black outline at
// (10, 10) that lives 6 seconds, fades out during its last second and then
// leaves its group by itself. The play state positions and bounds the lines.
#include <string>

#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

class DebugLuaText : public FlxText {
public:
    REFLECTED_CLASS()

    // Seconds left before the line disappears.
    double disableTime = 6;
    // The group that holds the line (the play state's luaDebugGroup).
    WeakRef<FlxTypedGroup<DebugLuaText>> parentGroup;

    DebugLuaText(const std::string& text, const Ref<FlxTypedGroup<DebugLuaText>>& parentGroup);

    void update(double elapsed) override;
};
