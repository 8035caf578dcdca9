#pragma once
// Small numeric helpers shared by the engine and the game.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/Math.h"

class FlxMath {
public:
    static constexpr int MAX_VALUE_INT = std::numeric_limits<std::int32_t>::max();
    static constexpr int MIN_VALUE_INT = std::numeric_limits<std::int32_t>::min();
    static constexpr double MAX_VALUE_FLOAT = std::numeric_limits<double>::max();
    static constexpr double EPSILON = 0.0000001;

    // value rounded to `precision` decimal places, halves up.
    static double roundDecimal(double value, int precision) {
        double mult = std::pow(10.0, precision);
        if (!(mult > 0) || !std::isfinite(mult)) return value;
        return Math::fround(value * mult) / mult;
    }

    // Maps value from [start1, stop1] onto [start2, stop2]; not clamped.
    static double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
        return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
    }

    // value kept inside the given limits; an absent limit does not apply.
    static double bound(double value, std::optional<double> min = std::nullopt,
                        std::optional<double> max = std::nullopt) {
        double lowerBound = (min && value < *min) ? *min : value;
        return (max && lowerBound > *max) ? *max : lowerBound;
    }

    static double lerp(double a, double b, double ratio) { return a + ratio * (b - a); }

    static bool equal(double a, double b, double diff = EPSILON) { return std::fabs(a - b) <= diff; }

    static bool inBounds(double value, double min, double max) { return value >= min && value <= max; }

    static int signOf(double value) { return value < 0 ? -1 : 1; }

    static bool isEven(int value) { return (value & 1) == 0; }
    static bool isOdd(int value) { return (value & 1) != 0; }
};
