#pragma once
// A sprite's colour shift: owns one ColorSwapShader (assign `shader` to the
// sprite's shader slot) and writes its three shifts straight into the
// shader's `uTime` uniform, so a change shows on the next frame.
//   hue: fraction of the colour circle (0.5 turns red into cyan);
//   saturation: added to the 0..1 saturation;
//   brightness: fraction by which the value grows (-1 is black).
// Writing the properties by name (scripts) runs the setters.
#include "ColorSwapShader.h"
#include "core/Object.h"

class ColorSwap : public Object {
public:
    REFLECTED_CLASS()

    Ref<ColorSwapShader> shader = makeRef<ColorSwapShader>();
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    ColorSwap();

    // A shader holding the starting values, shared by every sprite that
    // draws with them and has no shift of its own yet. Never write to it.
    static const Ref<ColorSwapShader>& startingShader();

    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);

private:
    void writeComponent(std::size_t index, double value);
};
