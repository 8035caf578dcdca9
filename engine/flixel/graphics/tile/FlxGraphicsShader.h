#pragma once
// A sprite shader as scripts and game code see it: the renderer's shader
// description (render/DrawShader.h) under the framework's name.
#include <string>
#include <utility>

#include "render/DrawShader.h"

class FlxGraphicsShader : public DrawShader {
public:
    REFLECTED_CLASS()
    // Empty sources mean the standard ones.
    explicit FlxGraphicsShader(std::string fragmentSource = "", std::string vertexSource = "")
        : DrawShader(std::move(fragmentSource), std::move(vertexSource)) {}
    explicit FlxGraphicsShader(SourceText fragmentSource) : DrawShader(std::move(fragmentSource)) {}
};

// Scripts and game code name the same class both ways.
using FlxShader = FlxGraphicsShader;
