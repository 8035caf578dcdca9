#pragma once
// A text that scripts create and address by tag: the "vcr.ttf" font at size
// 16, white, centred, with a black outline of 2, drawn only on the play
// state's HUD camera and unaffected by its scrolling.
#include <string>

#include "core/Ref.h"
#include "flixel/group/FlxGroupBase.h"
#include "flixel/text/FlxText.h"

class ModchartText : public FlxText {
public:
    REFLECTED_CLASS()

    // True while the text is in a screen's members through a script's add call.
    bool wasAdded = false;
    // The members it was added to; removals take it out of exactly these.
    WeakRef<FlxGroupBase> container;

    ModchartText(double x, double y, const std::string& text, double width);
};
