#pragma once
// The colour-swap sprite shader: shifts each pixel's hue and saturation and
// scales its brightness by the uniform `uTime` = [hue, saturation,
// brightness]; `awesomeOutline` draws a white outline around opaque pixels.
#include "flixel/graphics/tile/FlxGraphicsShader.h"

class ColorSwapShader : public FlxGraphicsShader {
public:
    REFLECTED_CLASS()

    // The fragment program (GLSL ES 1.0 style, standard sprite inputs).
    static const char* const FRAGMENT_SOURCE;

    ColorSwapShader();
};
