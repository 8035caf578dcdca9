#include "flixel/tweens/FlxEase.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double PI = std::numbers::pi;
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525;
constexpr double ELASTIC_PERIOD = 0.4;
constexpr double ELASTIC_IN_OUT_PERIOD = 0.45;

// Curves that overshoot or are built from exponentials miss the end points
// by rounding or by design; every curve is pinned to them exactly.
template <double (*curve)(double)>
double pinned(double t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return curve(t);
}

double smoothStep(double t) { return t * t * (3 - 2 * t); }
double smootherStep(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double bounceOutCurve(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// The decaying sine of the elastic curves, u counted from the end of the
// swing (u <= 0 on the way in, u >= 0 on the way out).
double elasticSwing(double u, double period) { return std::sin((u - period / 4) * (2 * PI) / period); }

double quadInCurve(double t) { return t * t; }
double quadOutCurve(double t) { return -t * (t - 2); }
double quadInOutCurve(double t) { return t <= 0.5 ? 2 * t * t : 1 - 2 * (t - 1) * (t - 1); }

double cubeInCurve(double t) { return t * t * t; }
double cubeOutCurve(double t) { return 1 + std::pow(t - 1, 3); }
double cubeInOutCurve(double t) { return t <= 0.5 ? 4 * t * t * t : 1 + 4 * std::pow(t - 1, 3); }

double quartInCurve(double t) { return std::pow(t, 4); }
double quartOutCurve(double t) { return 1 - std::pow(t - 1, 4); }
double quartInOutCurve(double t) { return t <= 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }

double quintInCurve(double t) { return std::pow(t, 5); }
double quintOutCurve(double t) { return 1 + std::pow(t - 1, 5); }
double quintInOutCurve(double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }

double sineInCurve(double t) { return 1 - std::cos(PI * t / 2); }
double sineOutCurve(double t) { return std::sin(PI * t / 2); }
double sineInOutCurve(double t) { return (1 - std::cos(PI * t)) / 2; }

double circInCurve(double t) { return 1 - std::sqrt(1 - t * t); }
double circOutCurve(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double circInOutCurve(double t) {
    return t <= 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - (2 * t - 2) * (2 * t - 2))) / 2;
}

double expoInCurve(double t) { return std::pow(2, 10 * (t - 1)); }
double expoOutCurve(double t) { return 1 - std::pow(2, -10 * t); }
double expoInOutCurve(double t) {
    return t < 0.5 ? std::pow(2, 10 * (2 * t - 1)) / 2 : (2 - std::pow(2, -10 * (2 * t - 1))) / 2;
}

double backInCurve(double t) { return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT); }
double backOutCurve(double t) {
    double u = t - 1;
    return 1 + u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT);
}
double backInOutCurve(double t) {
    constexpr double s = BACK_IN_OUT_OVERSHOOT;
    if (t < 0.5) {
        double u = 2 * t;
        return (u * u * ((s + 1) * u - s)) / 2;
    }
    double u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

double bounceInCurve(double t) { return 1 - bounceOutCurve(1 - t); }
double bounceInOutCurve(double t) {
    return t < 0.5 ? (1 - bounceOutCurve(1 - 2 * t)) / 2 : (1 + bounceOutCurve(2 * t - 1)) / 2;
}

double elasticInCurve(double t) { return -std::pow(2, 10 * (t - 1)) * elasticSwing(t - 1, ELASTIC_PERIOD); }
double elasticOutCurve(double t) { return std::pow(2, -10 * t) * elasticSwing(t, ELASTIC_PERIOD) + 1; }
double elasticInOutCurve(double t) {
    double u = 2 * t - 1;
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * elasticSwing(u, ELASTIC_IN_OUT_PERIOD);
    return std::pow(2, -10 * u) * elasticSwing(u, ELASTIC_IN_OUT_PERIOD) * 0.5 + 1;
}

double smoothStepInCurve(double t) { return 2 * smoothStep(t / 2); }
double smoothStepOutCurve(double t) { return 2 * smoothStep(t / 2 + 0.5) - 1; }
double smootherStepInCurve(double t) { return 2 * smootherStep(t / 2); }
double smootherStepOutCurve(double t) { return 2 * smootherStep(t / 2 + 0.5) - 1; }

const std::vector<std::pair<std::string, EaseCurve>>& table() {
    static const std::vector<std::pair<std::string, EaseCurve>> curves = {
        {"linear", FlxEase::linear},
        {"quadIn", FlxEase::quadIn},
        {"quadOut", FlxEase::quadOut},
        {"quadInOut", FlxEase::quadInOut},
        {"cubeIn", FlxEase::cubeIn},
        {"cubeOut", FlxEase::cubeOut},
        {"cubeInOut", FlxEase::cubeInOut},
        {"quartIn", FlxEase::quartIn},
        {"quartOut", FlxEase::quartOut},
        {"quartInOut", FlxEase::quartInOut},
        {"quintIn", FlxEase::quintIn},
        {"quintOut", FlxEase::quintOut},
        {"quintInOut", FlxEase::quintInOut},
        {"sineIn", FlxEase::sineIn},
        {"sineOut", FlxEase::sineOut},
        {"sineInOut", FlxEase::sineInOut},
        {"circIn", FlxEase::circIn},
        {"circOut", FlxEase::circOut},
        {"circInOut", FlxEase::circInOut},
        {"expoIn", FlxEase::expoIn},
        {"expoOut", FlxEase::expoOut},
        {"expoInOut", FlxEase::expoInOut},
        {"backIn", FlxEase::backIn},
        {"backOut", FlxEase::backOut},
        {"backInOut", FlxEase::backInOut},
        {"bounceIn", FlxEase::bounceIn},
        {"bounceOut", FlxEase::bounceOut},
        {"bounceInOut", FlxEase::bounceInOut},
        {"elasticIn", FlxEase::elasticIn},
        {"elasticOut", FlxEase::elasticOut},
        {"elasticInOut", FlxEase::elasticInOut},
        {"smoothStepIn", FlxEase::smoothStepIn},
        {"smoothStepOut", FlxEase::smoothStepOut},
        {"smoothStepInOut", FlxEase::smoothStepInOut},
        {"smootherStepIn", FlxEase::smootherStepIn},
        {"smootherStepOut", FlxEase::smootherStepOut},
        {"smootherStepInOut", FlxEase::smootherStepInOut},
    };
    return curves;
}

}  // namespace

double FlxEase::linear(double t) { return t; }

double FlxEase::quadIn(double t) { return pinned<quadInCurve>(t); }
double FlxEase::quadOut(double t) { return pinned<quadOutCurve>(t); }
double FlxEase::quadInOut(double t) { return pinned<quadInOutCurve>(t); }
double FlxEase::cubeIn(double t) { return pinned<cubeInCurve>(t); }
double FlxEase::cubeOut(double t) { return pinned<cubeOutCurve>(t); }
double FlxEase::cubeInOut(double t) { return pinned<cubeInOutCurve>(t); }
double FlxEase::quartIn(double t) { return pinned<quartInCurve>(t); }
double FlxEase::quartOut(double t) { return pinned<quartOutCurve>(t); }
double FlxEase::quartInOut(double t) { return pinned<quartInOutCurve>(t); }
double FlxEase::quintIn(double t) { return pinned<quintInCurve>(t); }
double FlxEase::quintOut(double t) { return pinned<quintOutCurve>(t); }
double FlxEase::quintInOut(double t) { return pinned<quintInOutCurve>(t); }
double FlxEase::sineIn(double t) { return pinned<sineInCurve>(t); }
double FlxEase::sineOut(double t) { return pinned<sineOutCurve>(t); }
double FlxEase::sineInOut(double t) { return pinned<sineInOutCurve>(t); }
double FlxEase::circIn(double t) { return pinned<circInCurve>(t); }
double FlxEase::circOut(double t) { return pinned<circOutCurve>(t); }
double FlxEase::circInOut(double t) { return pinned<circInOutCurve>(t); }
double FlxEase::expoIn(double t) { return pinned<expoInCurve>(t); }
double FlxEase::expoOut(double t) { return pinned<expoOutCurve>(t); }
double FlxEase::expoInOut(double t) { return pinned<expoInOutCurve>(t); }
double FlxEase::backIn(double t) { return pinned<backInCurve>(t); }
double FlxEase::backOut(double t) { return pinned<backOutCurve>(t); }
double FlxEase::backInOut(double t) { return pinned<backInOutCurve>(t); }
double FlxEase::bounceIn(double t) { return pinned<bounceInCurve>(t); }
double FlxEase::bounceOut(double t) { return pinned<bounceOutCurve>(t); }
double FlxEase::bounceInOut(double t) { return pinned<bounceInOutCurve>(t); }
double FlxEase::elasticIn(double t) { return pinned<elasticInCurve>(t); }
double FlxEase::elasticOut(double t) { return pinned<elasticOutCurve>(t); }
double FlxEase::elasticInOut(double t) { return pinned<elasticInOutCurve>(t); }
double FlxEase::smoothStepIn(double t) { return pinned<smoothStepInCurve>(t); }
double FlxEase::smoothStepOut(double t) { return pinned<smoothStepOutCurve>(t); }
double FlxEase::smoothStepInOut(double t) { return pinned<smoothStep>(t); }
double FlxEase::smootherStepIn(double t) { return pinned<smootherStepInCurve>(t); }
double FlxEase::smootherStepOut(double t) { return pinned<smootherStepOutCurve>(t); }
double FlxEase::smootherStepInOut(double t) { return pinned<smootherStep>(t); }

EaseCurve FlxEase::byName(std::string_view name) {
    for (const auto& [curveName, curve] : table())
        if (curveName == name) return curve;
    return nullptr;
}

const std::vector<std::string>& FlxEase::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const auto& entry : table()) out.push_back(entry.first);
        return out;
    }();
    return all;
}
