#include "DebugLuaText.h"

#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/math/FlxPoint.h"

namespace {
constexpr double kExpiredBelow = 1e-6;
}  // namespace

REFLECT_CLASS(DebugLuaText, "DebugLuaText", FlxText) {
    c.field("disableTime", &DebugLuaText::disableTime);
    c.field("parentGroup", &DebugLuaText::parentGroup);
}

DebugLuaText::DebugLuaText(const std::string& text, const Ref<FlxTypedGroup<DebugLuaText>>& parent)
    : FlxText(10, 10, 0, text, 16), parentGroup(parent) {
    setFormat(Paths::font("vcr.ttf"), 20, 0xFFFFFFFF, "left", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    scrollFactor->set(0, 0);
    setBorderSize(1);
}

void DebugLuaText::update(double elapsed) {
    FlxText::update(elapsed);
    disableTime -= elapsed;
    // Sixty frames of 1/60 s do not sum to exactly one second in binary: a
    // remainder below a microsecond counts as run out, so the line goes in
    // the frame that ends at its sixth second, not one frame later.
    if (disableTime <= kExpiredBelow) {
        // The group walks its members through handles of its own, so the
        // slot can be emptied while the group updates.
        kill();
        if (auto group = parentGroup.lock()) group->remove(self<DebugLuaText>());
        destroy();
    } else if (disableTime < 1) {
        setAlpha(disableTime);
    }
}
