/*
 * Keeps the parameters of a wave distortion and mirrors them into the uniforms of a fragment
 * shader. Each setter stores its field and writes the uniform in one step, so assigning a field
 * directly leaves the shader unchanged. The clock has no field: it lives in the uTime uniform,
 * which update reads, advances and writes back.
 */
#include "WiggleEffect.h"

#include <array>
#include <string>

namespace {

// The order must match the enum, the reflected list below and the EFFECT_TYPE constants in the
// shader source, so a new type goes into all four at the same position.
constexpr std::array<std::string_view, 5> TYPE_NAMES = {"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL",
                                                        "HEAT_WAVE_VERTICAL", "FLAG"};

}  // namespace

DEFINE_REFLECTED_ENUM(WiggleEffectType, "WiggleEffectType",
                      {"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL", "HEAT_WAVE_VERTICAL", "FLAG"})

REFLECT_CLASS(WiggleShader, "WiggleShader", FlxGraphicsShader) { (void)c; }

// Property writes by name run the setters, so the uniforms follow.
REFLECT_CLASS(WiggleEffect, "WiggleEffect", Object) {
    c.field("shader", &WiggleEffect::shader);
    c.property("effectType", &WiggleEffect::effectType, &WiggleEffect::set_effectType);
    c.property("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed);
    c.property("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency);
    c.property("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude);
    c.method("update", &WiggleEffect::update);
    c.method("setValue", &WiggleEffect::setValue);
    c.method("set_effectType", &WiggleEffect::set_effectType);
    c.method("set_waveSpeed", &WiggleEffect::set_waveSpeed);
    c.method("set_waveFrequency", &WiggleEffect::set_waveFrequency);
    c.method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude);
}

std::string_view wiggleEffectTypeName(WiggleEffectType type) {
    const auto index = static_cast<std::size_t>(type);
    // A number outside the list gives an empty name and no read past the table. A negative one
    // becomes a huge index and fails the same test.
    return index < TYPE_NAMES.size() ? TYPE_NAMES[index] : std::string_view();
}

const std::string& WiggleShader::fragmentProgram() {
    // Built once, on the first call. Worked example for WAVY at pt.x 0: uTime 2 and uSpeed 3 give
    // t = 6, and sin(6) shifts y by about -0.28 of the amplitude.
    static const std::string source = R"(#pragma header
uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
// How fast the waves move over time.
uniform float uSpeed;
// Number of waves over the texture (radians per unit of coordinate).
uniform float uFrequency;
// How far pixels are shifted, in texture-coordinate units.
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt)
{
    float x = 0.0;
    float y = 0.0;
    float t = uTime * uSpeed;

    if (effectType == EFFECT_TYPE_DREAMY) {
        x = sin(pt.y * uFrequency + t) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_WAVY) {
        y = sin(pt.x * uFrequency + t) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
        x = sin(pt.x * uFrequency + t) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
        y = sin(pt.y * uFrequency + t) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_FLAG) {
        // Both offsets from the undisplaced coordinate.
        x = sin(pt.x * uFrequency + 5.0 * pt.y + t) * uWaveAmplitude;
        y = sin(pt.y * uFrequency + 10.0 * pt.x + t) * uWaveAmplitude;
    }
    return vec2(pt.x + x, pt.y + y);
}

void main()
{
    vec2 uv = sineWave(openfl_TextureCoordv);
    gl_FragColor = texture2D(bitmap, uv);
}
)";
    return source;
}

WiggleShader::WiggleShader() : FlxGraphicsShader(fragmentProgram()) {}

// The clock alone gets a value here; the other uniforms are first written when their setters run.
WiggleEffect::WiggleEffect() : shader(makeRef<WiggleShader>()) { shader->setFloatArray("uTime", {0.0}); }

void WiggleEffect::update(double elapsed) {
    std::vector<double> time = shader->getFloatArray("uTime");
    // Makes sure time[0] exists. With 1.5 on the clock and 0.25 elapsed, 1.75 is written back.
    if (time.empty()) time.push_back(0);
    time[0] += elapsed;
    shader->setFloatArray("uTime", time);
}

void WiggleEffect::setValue(double value) { shader->setFloatArray("uTime", {value}); }

WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
    effectType = value;
    // Stays -1 when no name matches; the shader then takes no branch and leaves the coordinates as
    // they are.
    int position = -1;
    const std::string_view name = wiggleEffectTypeName(value);
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (TYPE_NAMES[i] == name) position = static_cast<int>(i);
    shader->setIntArray("effectType", {position});
    return value;
}

double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed = value;
    // Speed multiplies the whole clock, so a change also moves the phase: at uTime 10, going from
    // 1 to 2 takes t from 10 to 20 at once.
    shader->setFloatArray("uSpeed", {value});
    return value;
}

double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency = value;
    // About 6.28 gives one full wave across the texture.
    shader->setFloatArray("uFrequency", {value});
    return value;
}

double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude = value;
    shader->setFloatArray("uWaveAmplitude", {value});
    return value;
}
