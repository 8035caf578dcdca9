/*
 * Wraps the standard double functions in one stateless struct. The rounding methods come in pairs:
 * one clamps to a 32-bit integer through toInt32, the other, with an f in front, keeps the result
 * a double.
 */
#pragma once
// Haxe-like Math: rounding gives saturated 32-bit integers; round halves up
// (also for negatives: -12.5 gives -12).
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Std.h"

struct Math {
    static constexpr double PI = 3.141592653589793;
    static constexpr double POSITIVE_INFINITY = std::numeric_limits<double>::infinity();
    static constexpr double NEGATIVE_INFINITY = -std::numeric_limits<double>::infinity();
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Adding 0.5 before the floor is what sends halves up: -12.5 becomes -12.0 and stays -12,
    // where std::round would give -13.
    static std::int32_t round(double x) { return toInt32(std::floor(x + 0.5)); }
    static std::int32_t floor(double x) { return toInt32(std::floor(x)); }
    static std::int32_t ceil(double x) { return toInt32(std::ceil(x)); }
    // Has no 32-bit limit, so 3000000000.0 comes back unchanged.
    static double fround(double x) { return std::floor(x + 0.5); }
    static double ffloor(double x) { return std::floor(x); }
    static double fceil(double x) { return std::ceil(x); }
    static double abs(double x) { return std::fabs(x); }
    // NaN in either argument gives NaN.
    static double min(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NaN : (a < b ? a : b); }
    // Without the NaN tests the result would depend on argument order: NaN > 1 is false and picks
    // 1, while 1 > NaN is false and picks NaN.
    static double max(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NaN : (a > b ? a : b); }
    static double pow(double a, double b) { return std::pow(a, b); }
    static double sqrt(double x) { return std::sqrt(x); }
    static double sin(double x) { return std::sin(x); }
    static double cos(double x) { return std::cos(x); }
    static double tan(double x) { return std::tan(x); }
    static double atan2(double y, double x) { return std::atan2(y, x); }
    static double exp(double x) { return std::exp(x); }
    static double log(double x) { return std::log(x); }
    static bool isNaN(double x) { return std::isnan(x); }
    static bool isFinite(double x) { return std::isfinite(x); }
};
