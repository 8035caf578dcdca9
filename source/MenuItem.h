#pragma once
// A week's title picture in the story menu's list: it eases to the row its
// targetY names and, once started, flashes white and cyan.
#include <string>

#include "flixel/FlxSprite.h"

class MenuItem : public FlxSprite {
public:
    REFLECTED_CLASS()

    double targetY = 0;
    int flashingInt = 0;
    bool isFlashing = false;
    // Frames of one flash cycle, from the frame time at construction.
    int fakeFramerate = 6;

    static constexpr unsigned int FLASH_COLOR = 0xFF33FFFF;

    MenuItem(double x = 0, double y = 0, const std::string& weekName = "");

    void startFlashing();
    void update(double elapsed) override;

    // One flash cycle in frames for a frame time: a tenth of a second,
    // at least one frame (6 for a frame time of 0 or less).
    static int flashCycleFrames(double elapsed);
};
