/*
 * Fills the graphics options page and applies two of its settings at once through onChange
 * callbacks. The callbacks read the new value back from ClientPrefs, so it has to be stored there
 * before they run.
 */
#include "options/GraphicsSettingsSubState.h"

#include "ClientPrefs.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "options/Option.h"

REFLECT_CLASS(GraphicsSettingsSubState, "options.GraphicsSettingsSubState", BaseOptionsMenu) {
    c.method("onChangeAntiAliasing", &GraphicsSettingsSubState::onChangeAntiAliasing);
    c.method("onChangeFramerate", &GraphicsSettingsSubState::onChangeFramerate);
}

GraphicsSettingsSubState::GraphicsSettingsSubState() {
    title = "Graphics";
    rpcTitle = "Graphics Settings Menu";

    addOption(makeRef<Option>("Low Quality",
                              "If checked, disables some background details,\ndecreases loading times and improves "
                              "performance.",
                              "lowQuality", "bool", false));

    auto antialiasing = makeRef<Option>(
        "Anti-Aliasing", "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
        "globalAntialiasing", "bool", true);
    antialiasing->showBoyfriend = true;
    // The callback holds a bare this, so it may only run while this page exists.
    antialiasing->onChange = [this] { onChangeAntiAliasing(); };
    addOption(antialiasing);

    auto framerate = makeRef<Option>("Framerate", "Pretty self explanatory, isn't it?", "framerate", "int", 60);
    framerate->minValue = 60;
    framerate->maxValue = 240;
    framerate->displayFormat = "%v FPS";
    framerate->onChange = [this] { onChangeFramerate(); };
    addOption(framerate);

    build();
}

void GraphicsSettingsSubState::onChangeAntiAliasing() {
    for (const auto& member : members) {
        auto sprite = refCast<FlxSprite>(member);
        // FlxText is itself a FlxSprite, so the first cast lets texts through and the second one
        // keeps them out. Members that are no sprites give null and are skipped.
        if (sprite && !refCast<FlxText>(member)) sprite->antialiasing = ClientPrefs::globalAntialiasing;
    }
}

void GraphicsSettingsSubState::onChangeFramerate() {
    const int rate = ClientPrefs::framerate;
    // The draw rate must not pass the update rate, even between the two calls. Going from 60 to
    // 120 lifts the update rate first; going from 120 to 60 lowers the draw rate first. An equal
    // rate takes the second branch and changes nothing.
    if (rate > FlxG::drawFramerate()) {
        FlxG::setUpdateFramerate(rate);
        FlxG::setDrawFramerate(rate);
    } else {
        FlxG::setDrawFramerate(rate);
        FlxG::setUpdateFramerate(rate);
    }
}
