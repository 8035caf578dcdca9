/*
 * Sets up script-made text with a fixed HUD style that scripts can alter afterwards.
 */
#include "ModchartText.h"

#include "Paths.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxCamera.h"
#include "flixel/math/FlxPoint.h"

REFLECT_CLASS(ModchartText, "ModchartText", FlxText) { c.field("wasAdded", &ModchartText::wasAdded); }

ModchartText::ModchartText(double x, double y, const std::string& text, double width) : FlxText(x, y, width, text, 16) {
    setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    // Without a running play state, or before it has a HUD camera, the text keeps its default
    // cameras.
    if (auto state = PlayState::instance.lock(); state && state->camHUD) setCameras({state->camHUD});
    scrollFactor->set(0, 0);
    setBorderSize(2);
}
