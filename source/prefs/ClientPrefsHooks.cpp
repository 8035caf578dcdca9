#include "prefs/ClientPrefsHooks.h"

#include "flixel/FlxG.h"

ClientPrefsHooks ClientPrefsHooks::engineDefaults() {
    ClientPrefsHooks hooks;
    hooks.drawFramerate = [] { return FlxG::drawFramerate(); };
    hooks.setUpdateFramerate = [](int framerate) { FlxG::setUpdateFramerate(framerate); };
    hooks.setDrawFramerate = [](int framerate) { FlxG::setDrawFramerate(framerate); };
    return hooks;
}
