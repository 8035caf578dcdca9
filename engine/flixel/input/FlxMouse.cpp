#include "flixel/input/FlxMouse.h"

void FlxMouse::handleMove(double gameX, double gameY) {
    x = gameX;
    y = gameY;
}
void FlxMouse::handleButton(int button, bool down) {
    (void)button;
    (void)down;
}
void FlxMouse::handleWheel(int steps) { wheel += steps; }
void FlxMouse::advance() { wheel = 0; }
void FlxMouse::releaseAll() {}
