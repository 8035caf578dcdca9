#include "ColorSwap.h"

#include <vector>

#include "core/ClassBuilder.h"

// The values every colour shift starts from, shared by the shifts until
// they change (a song's notes in their lane colours mostly keep them).
const Ref<ColorSwapShader>& ColorSwap::startingShader() {
    static const Ref<ColorSwapShader> shader = [] {
        auto made = makeRef<ColorSwapShader>();
        made->setFloatArray("uTime", {0, 0, 0});
        made->setBoolArray("awesomeOutline", {false});
        return made;
    }();
    return shader;
}

ColorSwap::ColorSwap() { shader->shareParamsWith(*startingShader()); }

void ColorSwap::writeComponent(std::size_t index, double value) {
    // A value it holds already is not written again (a receptor sets its
    // lane's shift at every press).
    const auto& params = shader->params();
    if (auto it = params.find("uTime"); it != params.end() && it->second.kind == ColorSwapShader::ParamKind::Float &&
                                        index < it->second.values.size() && it->second.values[index] == value)
        return;
    std::vector<double> values = shader->getFloatArray("uTime");
    if (values.size() < 3) values.resize(3, 0.0);
    values[index] = value;
    shader->setFloatArray("uTime", values);
}

double ColorSwap::set_hue(double value) {
    hue = value;
    writeComponent(0, value);
    return value;
}

double ColorSwap::set_saturation(double value) {
    saturation = value;
    writeComponent(1, value);
    return value;
}

double ColorSwap::set_brightness(double value) {
    brightness = value;
    writeComponent(2, value);
    return value;
}

REFLECT_CLASS(ColorSwap, "ColorSwap", Object) {
    c.readOnly("shader", &ColorSwap::shader);
    c.property("hue", &ColorSwap::hue, &ColorSwap::set_hue);
    c.property("saturation", &ColorSwap::saturation, &ColorSwap::set_saturation);
    c.property("brightness", &ColorSwap::brightness, &ColorSwap::set_brightness);
    c.method("set_hue", &ColorSwap::set_hue);
    c.method("set_saturation", &ColorSwap::set_saturation);
    c.method("set_brightness", &ColorSwap::set_brightness);
}
