/*
 * Recolours a sprite on the GPU: each texel goes to hue, saturation and value, takes the three
 * `uTime` shifts, and is converted back with its alpha kept. Hue may leave 0..1 because `hsv2rgb`
 * takes its fraction: 0.9 shifted by 0.3 gives 1.2, drawn as 0.2. With `awesomeOutline` on, a
 * texel of alpha 0.5 or less turns white if a texel three away, across or down, has non-zero
 * alpha.
 */
#include "ColorSwapShader.h"

#include <memory>
#include <string>

#include "core/ClassBuilder.h"

// Hue, saturation and value of the premultiplied texel; the 1e-10 guards keep
// grey and black pixels at hue 0 and saturation 0.
const char* const ColorSwapShader::FRAGMENT_SOURCE = R"(
#pragma header
uniform vec3 uTime;
uniform bool awesomeOutline;

vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

bool opaqueAt(vec2 coord) {
    return flixel_texture2D(bitmap, coord).a != 0.0;
}

void main() {
    vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);
    vec3 hsv = rgb2hsv(color.rgb);
    hsv.x = hsv.x + uTime.x;
    hsv.y = clamp(hsv.y + uTime.y, 0.0, 1.0);
    hsv.z = hsv.z * (1.0 + uTime.z);
    color = vec4(hsv2rgb(hsv), color.a);

    if (awesomeOutline && color.a <= 0.5) {
        vec2 step3 = vec2(3.0 / openfl_TextureSize.x, 3.0 / openfl_TextureSize.y);
        if (opaqueAt(openfl_TextureCoordv + vec2(step3.x, 0.0)) || opaqueAt(openfl_TextureCoordv - vec2(step3.x, 0.0)) ||
            opaqueAt(openfl_TextureCoordv + vec2(0.0, step3.y)) || opaqueAt(openfl_TextureCoordv - vec2(0.0, step3.y)))
            color = vec4(1.0, 1.0, 1.0, 1.0);
    }
    gl_FragColor = color;
}
)";

namespace {

// One copy of the text for every note's shader.
const FlxGraphicsShader::SourceText& sharedSource() {
    // Built on the first call and kept from then on. The string is const because every instance is
    // given this one; per-sprite differences belong in the uniforms.
    static const FlxGraphicsShader::SourceText text =
        std::make_shared<const std::string>(ColorSwapShader::FRAGMENT_SOURCE);
    return text;
}

}  // namespace

// Sets no uniforms: `ColorSwap` supplies their starting values through `startingShader`.
ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(sharedSource()) {}

REFLECT_CLASS(ColorSwapShader, "ColorSwapShader", FlxGraphicsShader) { c.unlisted(); }
