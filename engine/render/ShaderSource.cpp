#include "render/ShaderSource.h"

#include <sstream>

namespace {

const char* FRAGMENT_PREFIX =
    "#version 330 core\n"
    "#define varying in\n"
    "#define texture2D texture\n"
    "#define gl_FragColor openfl_FragColor\n"
    "out vec4 openfl_FragColor;\n";

const char* VERTEX_PREFIX =
    "#version 330 core\n"
    "#define attribute in\n"
    "#define varying out\n"
    "#define texture2D texture\n";

// The standard inputs every sprite shader can use.
const char* FRAGMENT_HEADER =
    "varying float openfl_Alphav;\n"
    "varying vec4 openfl_ColorMultiplierv;\n"
    "varying vec4 openfl_ColorOffsetv;\n"
    "varying vec2 openfl_TextureCoordv;\n"
    "uniform bool openfl_HasColorTransform;\n"
    "uniform vec2 openfl_TextureSize;\n"
    "uniform sampler2D bitmap;\n"
    "uniform bool hasTransform;\n"
    "uniform bool hasColorTransform;\n"
    "vec4 flixel_texture2D(sampler2D bitmap, vec2 coord) {\n"
    "    vec4 color = texture2D(bitmap, coord);\n"
    "    if (!hasTransform) return color;\n"
    "    if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);\n"
    "    if (!hasColorTransform) return color * openfl_Alphav;\n"
    "    color = vec4(color.rgb / color.a, color.a);\n"
    "    color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);\n"
    "    if (color.a > 0.0) return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);\n"
    "    return vec4(0.0, 0.0, 0.0, 0.0);\n"
    "}\n";

const char* FRAGMENT_BODY = "gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);\n";

const char* VERTEX_HEADER =
    "attribute vec4 openfl_Position;\n"
    "attribute vec2 openfl_TextureCoord;\n"
    "attribute float openfl_Alpha;\n"
    "attribute vec4 openfl_ColorMultiplier;\n"
    "attribute vec4 openfl_ColorOffset;\n"
    "varying float openfl_Alphav;\n"
    "varying vec4 openfl_ColorMultiplierv;\n"
    "varying vec4 openfl_ColorOffsetv;\n"
    "varying vec2 openfl_TextureCoordv;\n"
    "uniform mat4 openfl_Matrix;\n"
    "uniform bool openfl_HasColorTransform;\n"
    "uniform vec2 openfl_TextureSize;\n"
    "uniform bool hasTransform;\n"
    "uniform bool hasColorTransform;\n";

const char* VERTEX_BODY =
    "openfl_Alphav = openfl_Alpha;\n"
    "openfl_TextureCoordv = openfl_TextureCoord;\n"
    "openfl_ColorMultiplierv = openfl_ColorMultiplier;\n"
    "openfl_ColorOffsetv = openfl_ColorOffset;\n"
    "gl_Position = openfl_Matrix * openfl_Position;\n";

// Drops "#version" lines: the prefix sets the version.
std::string withoutVersion(const std::string& source) {
    std::istringstream in(source);
    std::string line, out;
    while (std::getline(in, line)) {
        auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 8, "#version") == 0) continue;
        out += line;
        out += '\n';
    }
    return out;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string build(const std::string& source, const char* prefix, const char* header, const char* body) {
    std::string text = withoutVersion(source);
    bool hadHeader = text.find("#pragma header") != std::string::npos;
    replaceAll(text, "#pragma header", header);
    replaceAll(text, "#pragma body", body);
    return std::string(prefix) + (hadHeader ? "" : header) + text;
}

}  // namespace

const std::string& ShaderSource::defaultFragment() {
    static const std::string source = std::string("void main() {\n") + FRAGMENT_BODY + "}\n";
    return source;
}

const std::string& ShaderSource::plainFragment() {
    // The standard read without a colour transform: a texel with alpha 0 is
    // transparent black already, so texel × alpha is the same result.
    static const std::string source =
        "void main() { gl_FragColor = texture2D(bitmap, openfl_TextureCoordv) * openfl_Alphav; }\n";
    return source;
}

const std::string& ShaderSource::defaultVertex() {
    static const std::string source = std::string("void main() {\n") + VERTEX_BODY + "}\n";
    return source;
}

std::string ShaderSource::buildFragment(const std::string& source) {
    return build(source.empty() ? defaultFragment() : source, FRAGMENT_PREFIX, FRAGMENT_HEADER, FRAGMENT_BODY);
}

std::string ShaderSource::buildVertex(const std::string& source) {
    return build(source.empty() ? defaultVertex() : source, VERTEX_PREFIX, VERTEX_HEADER, VERTEX_BODY);
}
