#pragma once
// A sprite that scripts create and address by tag.
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxGroupBase.h"

class ModchartSprite : public FlxSprite {
public:
    REFLECTED_CLASS()

    // True while the sprite is in a screen's members through a script's add call.
    bool wasAdded = false;
    // The members it was added to; removals take it out of exactly these.
    WeakRef<FlxGroupBase> container;

    // At (x, y) with no graphic yet, smoothed by the global setting.
    ModchartSprite(double x = 0, double y = 0);
};
