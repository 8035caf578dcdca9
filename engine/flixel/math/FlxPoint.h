#pragma once
// A 2-D point or vector. Sprite and camera fields hold live points: a script
// that writes sprite.scale.x changes the sprite.
#include <cmath>

#include "core/Object.h"

class FlxPoint : public Object {
public:
    REFLECTED_CLASS()

    double x = 0;
    double y = 0;

    FlxPoint() = default;
    FlxPoint(double x, double y) : x(x), y(y) {}

    // set(x) sets both coordinates to x.
    FlxPoint& set(double newX = 0) { return set(newX, newX); }
    FlxPoint& set(double newX, double newY) {
        x = newX;
        y = newY;
        return *this;
    }
    FlxPoint& add(double dx, double dy) {
        x += dx;
        y += dy;
        return *this;
    }
    FlxPoint& subtract(double dx, double dy) {
        x -= dx;
        y -= dy;
        return *this;
    }
    FlxPoint& scale(double factor) { return scale(factor, factor); }
    FlxPoint& scale(double fx, double fy) {
        x *= fx;
        y *= fy;
        return *this;
    }
    FlxPoint& copyFrom(const FlxPoint& other) { return set(other.x, other.y); }
    double distanceTo(const FlxPoint& other) const { return std::hypot(other.x - x, other.y - y); }

    // Pooling is not used: points are reference counted.
    static Ref<FlxPoint> get(double x = 0, double y = 0) { return makeRef<FlxPoint>(x, y); }
    void put() {}
};
