#pragma once
// A sine-wave distortion of texture coordinates: WiggleShader does the
// displacement on the GPU, WiggleEffect holds the wave's parameters, hands
// them to the shader and advances its clock.
#include <string_view>

#include "core/ClassBuilder.h"
#include "core/Object.h"
#include "core/ValueTraits.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

// The number written to the shader is the value's position in this list.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };

DECLARE_REFLECTED_ENUM(WiggleEffectType)

std::string_view wiggleEffectTypeName(WiggleEffectType type);

class WiggleShader : public FlxGraphicsShader {
public:
    REFLECTED_CLASS()
    static const std::string& fragmentProgram();
    WiggleShader();
};

class WiggleEffect : public Object {
public:
    REFLECTED_CLASS()
    Ref<WiggleShader> shader;
    WiggleEffectType effectType = WiggleEffectType::DREAMY;
    double waveSpeed = 0;
    double waveFrequency = 0;
    double waveAmplitude = 0;

    WiggleEffect();

    // Advances the shader clock by elapsed seconds.
    void update(double elapsed);
    // Sets the shader clock.
    void setValue(double value);
    WiggleEffectType set_effectType(WiggleEffectType value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);
};
