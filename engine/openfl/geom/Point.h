/*
 * Holds an x, y pair and measures its distance from the origin.
 */
#pragma once
// A display-layer point.
#include <cmath>

struct Point {
    double x = 0;
    double y = 0;
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}
    double length() const { return std::hypot(x, y); }
};
