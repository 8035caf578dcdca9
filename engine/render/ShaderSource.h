#pragma once
// Turns sprite shader sources written in the GLSL ES 1.0 style into
// "#version 330 core" sources with the standard sprite inputs declared.
#include <string>

namespace ShaderSource {

// The fragment program used when a sprite has no shader.
const std::string& defaultFragment();
// The same output for draws without a colour transform, cheaper per pixel.
const std::string& plainFragment();
// The standard vertex program.
const std::string& defaultVertex();

// Full GLSL 3.30 sources ready to compile (empty input: the standard one).
std::string buildFragment(const std::string& source);
std::string buildVertex(const std::string& source);

}  // namespace ShaderSource
