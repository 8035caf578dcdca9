/*
 * Describes an area by its corner and size, with overlap, union and hit tests built on the derived
 * edges.
 */
#pragma once
// A display-layer rectangle (pixel areas of bitmaps, bounds).
#include <algorithm>

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    Rectangle() = default;
    Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Written as negations so that a NaN size also counts as empty.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(left(), o.left()), t = std::max(top(), o.top());
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that only touch give an empty result. (0, 0, 10, 10) and (6, 4, 10, 10) give
        // (6, 4, 4, 6).
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    Rectangle unionWith(const Rectangle& o) const {
        // An empty rectangle adds nothing, so its position doesn't stretch the union.
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(left(), o.left()), t = std::min(top(), o.top());
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    // The right and bottom edges are outside, so a point on an edge shared by two neighbours
    // belongs to one.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};
