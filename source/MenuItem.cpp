/*
 * Loads a week's title picture and, each frame, eases it towards the row of targetY and picks its
 * tint from a counter that runs once flashing has started.
 */
#include "MenuItem.h"

#include <algorithm>
#include <cmath>

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "flixel/FlxG.h"

REFLECT_CLASS(MenuItem, "MenuItem", FlxSprite) {
    c.factory([] { return makeRef<MenuItem>(); });
    c.field("targetY", &MenuItem::targetY);
    c.field("flashingInt", &MenuItem::flashingInt);
    c.field("isFlashing", &MenuItem::isFlashing);
    c.field("fakeFramerate", &MenuItem::fakeFramerate);
    c.method("startFlashing", &MenuItem::startFlashing);
}

int MenuItem::flashCycleFrames(double elapsed) {
    if (!(elapsed > 0)) return 6;
    // At 1/60 s per frame this gives 6 frames, at 1/120 s it gives 12.
    return std::max(1, toInt32(std::round(1 / elapsed / 10)));
}

MenuItem::MenuItem(double x, double y, const std::string& weekName)
    : FlxSprite(x, y), fakeFramerate(flashCycleFrames(FlxG::elapsed)) {
    loadGraphic(Paths::image("storymenu/" + weekName));
    antialiasing = ClientPrefs::globalAntialiasing;
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double target = targetY * 120 + 480;
    // The clamp stops a long frame from overshooting: at 0.1 s the factor 1.02 becomes 1 and y
    // lands on the target.
    y += (target - y) * std::clamp(elapsed * 10.2, 0.0, 1.0);
    if (isFlashing) ++flashingInt;
    // With 6 frames a cycle, remainders 0 to 2 show white and 3 to 5 show FLASH_COLOR.
    setColor(flashingInt % fakeFramerate >= fakeFramerate / 2 ? FLASH_COLOR : 0xFFFFFFFF);
}
