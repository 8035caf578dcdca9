#pragma once
// The colour swap as the effect defines it, computed on the CPU: the
// reference the rendered pixels are checked against.
#include <algorithm>
#include <array>
#include <cmath>

namespace colorswap_reference {

inline double fract(double v) { return v - std::floor(v); }

// The shift as the effect defines it, on a premultiplied texel, with the
// usual hexcone hue; channels cut to 0..1 as drawn.
inline std::array<double, 4> shifted(std::array<double, 4> c, double hue, double sat, double brt) {
    double r = c[0], g = c[1], b = c[2];
    double maxC = std::max({r, g, b}), d = maxC - std::min({r, g, b});
    double h = 0;
    if (d > 0) {
        if (maxC == r) h = fract((g - b) / d / 6 + 1);
        else if (maxC == g) h = ((b - r) / d + 2) / 6;
        else h = ((r - g) / d + 4) / 6;
    }
    double s = maxC > 0 ? d / maxC : 0, v = maxC;
    h += hue;
    s = std::clamp(s + sat, 0.0, 1.0);
    v *= 1 + brt;
    std::array<double, 4> out{};
    const double offsets[3] = {0, 2.0 / 3, 1.0 / 3};
    for (int k = 0; k < 3; ++k) {
        double p = std::abs(fract(h + offsets[k]) * 6 - 3);
        out[k] = std::clamp(v * (1 + s * (std::clamp(p - 1, 0.0, 1.0) - 1)), 0.0, 1.0);
    }
    out[3] = c[3];
    return out;
}

}  // namespace colorswap_reference
