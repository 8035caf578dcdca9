#pragma once
// A text that rides on a sprite: every frame it moves to the sprite's
// position plus an offset and takes the sprite's angle and alpha. The chart
// editor labels typed notes and events with it. The tracked sprite is held
// weakly: a label never keeps a note that a rebuild threw away alive.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"

class AttachedFlxText : public FlxText {
public:
    REFLECTED_CLASS()

    WeakRef<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;

    AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
                    bool embeddedFont = true)
        : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}

    void update(double elapsed) override;
};
