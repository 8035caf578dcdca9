/*
 * Stores a corner and a size, and derives the edges from them on each call, so the edges follow
 * direct writes to the fields.
 */
#pragma once
// An axis-aligned rectangle (clip rectangles, hit boxes, world bounds).
#include "core/Object.h"

class FlxRect : public Object {
public:
    REFLECTED_CLASS()

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    FlxRect() = default;
    FlxRect(double x, double y, double width = 0, double height = 0) : x(x), y(y), width(width), height(height) {}

    FlxRect& set(double newX = 0, double newY = 0, double newWidth = 0, double newHeight = 0) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
        return *this;
    }
    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }

    // Strict comparisons: spans 0 to 10 and 10 to 20 only touch and do not overlap.
    bool overlaps(const FlxRect& other) const {
        return other.right() > left() && other.left() < right() && other.bottom() > top() && other.top() < bottom();
    }
    // Unlike overlaps(), all four edges count as inside, so both of those touching spans contain
    // 10.
    bool containsPoint(double px, double py) const { return px >= left() && px <= right() && py >= top() && py <= bottom(); }

    static Ref<FlxRect> get(double x = 0, double y = 0, double width = 0, double height = 0) {
        return makeRef<FlxRect>(x, y, width, height);
    }
    // Does nothing: get() makes a new reference-counted rectangle each time, so there is no pool
    // to return it to.
    void put() {}
};
