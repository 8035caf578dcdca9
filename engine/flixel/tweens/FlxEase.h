#pragma once
// Easing curves: each maps the progress t in 0..1 to the eased progress and
// is exactly 0 at t = 0 and 1 at t = 1 (overshooting curves leave 0..1 in
// between).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Any easing, including a game's own lambdas.
using EaseFunction = std::function<double(double)>;
// One of the named curves below.
using EaseCurve = double (*)(double);

class FlxEase {
public:
    static double linear(double t);

    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);

    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);

    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);

    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);

    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);

    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);

    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);

    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);

    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);

    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);

    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);

    // The curve of that exact (camel-case) name, or null when there is none.
    static EaseCurve byName(std::string_view name);
    // Every curve name, in declaration order.
    static const std::vector<std::string>& names();
};
