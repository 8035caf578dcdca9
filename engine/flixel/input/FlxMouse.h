#pragma once
// FlxG.mouse: position in game pixels, buttons and wheel.
#include "core/Object.h"

class FlxMouse : public Object {
public:
    double x = 0;
    double y = 0;
    int wheel = 0;
    bool visible = true;

    void handleMove(double gameX, double gameY);
    void handleButton(int button, bool down);
    void handleWheel(int steps);
    void advance();
    void releaseAll();
};
