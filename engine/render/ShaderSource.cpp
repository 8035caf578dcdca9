#include "render/ShaderSource.h"

#include <regex>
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

// The standard inputs every sprite shader can use, by name, so a shader that
// declares some of them itself gets only the others.
struct Declaration {
    const char* name;
    const char* text;
};

const Declaration FRAGMENT_INPUTS[] = {
    {"openfl_Alphav", "varying float openfl_Alphav;\n"},
    {"openfl_ColorMultiplierv", "varying vec4 openfl_ColorMultiplierv;\n"},
    {"openfl_ColorOffsetv", "varying vec4 openfl_ColorOffsetv;\n"},
    {"openfl_TextureCoordv", "varying vec2 openfl_TextureCoordv;\n"},
    {"openfl_HasColorTransform", "uniform bool openfl_HasColorTransform;\n"},
    {"openfl_TextureSize", "uniform vec2 openfl_TextureSize;\n"},
    {"bitmap", "uniform sampler2D bitmap;\n"},
    {"hasTransform", "uniform bool hasTransform;\n"},
    {"hasColorTransform", "uniform bool hasColorTransform;\n"},
};

const char* TEXTURE_FUNCTION_NAME = "flixel_texture2D";
const char* TEXTURE_FUNCTION_PROTOTYPE = "vec4 flixel_texture2D(sampler2D bitmap, vec2 coord);\n";
const char* TEXTURE_FUNCTION =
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

const Declaration VERTEX_INPUTS[] = {
    {"openfl_Position", "attribute vec4 openfl_Position;\n"},
    {"openfl_TextureCoord", "attribute vec2 openfl_TextureCoord;\n"},
    {"openfl_Alpha", "attribute float openfl_Alpha;\n"},
    {"openfl_ColorMultiplier", "attribute vec4 openfl_ColorMultiplier;\n"},
    {"openfl_ColorOffset", "attribute vec4 openfl_ColorOffset;\n"},
    {"openfl_Alphav", "varying float openfl_Alphav;\n"},
    {"openfl_ColorMultiplierv", "varying vec4 openfl_ColorMultiplierv;\n"},
    {"openfl_ColorOffsetv", "varying vec4 openfl_ColorOffsetv;\n"},
    {"openfl_TextureCoordv", "varying vec2 openfl_TextureCoordv;\n"},
    {"openfl_Matrix", "uniform mat4 openfl_Matrix;\n"},
    {"openfl_HasColorTransform", "uniform bool openfl_HasColorTransform;\n"},
    {"openfl_TextureSize", "uniform vec2 openfl_TextureSize;\n"},
    {"hasTransform", "uniform bool hasTransform;\n"},
    {"hasColorTransform", "uniform bool hasColorTransform;\n"},
};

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

// True when source declares a global called name (uniform, varying,
// attribute, in or out, with or without a precision).
bool declares(const std::string& source, const char* name) {
    const std::regex pattern(std::string("\\b(uniform|varying|attribute|in|out)\\s+((lowp|mediump|highp)\\s+)?\\w+\\s+") +
                             name + "\\s*[;\\[]");
    return std::regex_search(source, pattern);
}

bool definesFunction(const std::string& source, const char* name) {
    const std::regex pattern(std::string("\\b\\w+\\s+") + name + "\\s*\\([^)]*\\)\\s*\\{");
    return std::regex_search(source, pattern);
}

template <std::size_t N>
std::string allOf(const Declaration (&inputs)[N]) {
    std::string out;
    for (const Declaration& d : inputs) out += d.text;
    return out;
}

// Without "#pragma header", only the standard inputs the shader does not
// declare itself are added; the texture function goes just before main
// (after the shader's own declarations, which it may use), announced at the
// top so functions above main can call it.
template <std::size_t N>
std::string build(const std::string& source, const char* prefix, const Declaration (&inputs)[N],
                  bool textureFunction, const char* body) {
    std::string text = withoutVersion(source);
    std::string header = allOf(inputs) + (textureFunction ? TEXTURE_FUNCTION : "");
    if (text.find("#pragma header") != std::string::npos) {
        replaceAll(text, "#pragma header", header);
        replaceAll(text, "#pragma body", body);
        return std::string(prefix) + text;
    }
    replaceAll(text, "#pragma body", body);
    std::string missing;
    for (const Declaration& d : inputs)
        if (!declares(text, d.name)) missing += d.text;
    if (textureFunction && !definesFunction(text, TEXTURE_FUNCTION_NAME)) {
        static const std::regex mainFunction("\\bvoid\\s+main\\s*\\(");
        std::smatch found;
        if (std::regex_search(text, found, mainFunction)) {
            missing += TEXTURE_FUNCTION_PROTOTYPE;
            text.insert(static_cast<std::size_t>(found.position(0)), TEXTURE_FUNCTION);
        } else {
            missing += TEXTURE_FUNCTION;
        }
    }
    return std::string(prefix) + missing + text;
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
    return build(source.empty() ? defaultFragment() : source, FRAGMENT_PREFIX, FRAGMENT_INPUTS, true, FRAGMENT_BODY);
}

std::string ShaderSource::buildVertex(const std::string& source) {
    return build(source.empty() ? defaultVertex() : source, VERTEX_PREFIX, VERTEX_INPUTS, false, VERTEX_BODY);
}
