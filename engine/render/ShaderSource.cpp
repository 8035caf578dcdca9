#include "render/ShaderSource.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

// GLSL wants #version ahead of everything but comments and blanks, so this prefix has to stay at
// the very front of the result. Writes to gl_FragColor land in the output declared on the last
// line.
const char* FRAGMENT_PREFIX =
    "#version 330 core\n"
    "#define varying in\n"
    "#define texture2D texture\n"
    "#define gl_FragColor openfl_FragColor\n"
    "out vec4 openfl_FragColor;\n";

// The same word varying becomes "out" here and "in" in the fragment prefix, so both tables can
// spell the shared values alike.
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

// The varying entries must keep the names and types they have in VERTEX_INPUTS, or the two stages
// no longer link.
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

// Must stay the name used in the prototype, the function and FRAGMENT_BODY, as definesFunction
// searches for it.
const char* TEXTURE_FUNCTION_NAME = "flixel_texture2D";
const char* TEXTURE_FUNCTION_PROTOTYPE = "vec4 flixel_texture2D(sampler2D bitmap, vec2 coord);\n";
// Texels are taken as premultiplied: colour is divided by alpha, transformed, clamped and
// multiplied again, and the alpha 0 test comes first to avoid dividing by zero. With multiplier 1,
// offset 0 and openfl_Alphav 0.5, texel (0.25, 0, 0, 0.5) becomes red 0.5, then 0.5 * 0.5 * 0.5 =
// 0.125 with alpha 0.25. Without hasTransform even openfl_Alphav is left out.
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
        // Only the eight characters after the indent are compared, so "  #version 120" goes
        // whatever its number; a blank line gives npos and is kept.
        if (first != std::string::npos && line.compare(first, 8, "#version") == 0) continue;
        out += line;
        out += '\n';
    }
    return out;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement containing the searched words
    // is not expanded again. The searched text must not be empty, or the loop would never end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The words and marks of a shader text, with where each starts (comments
// skipped). A hand-written scan: shader text comes from mods and may be long.
struct Token {
    std::string text;
    // Byte offset into the scanned string, good only until that string is edited.
    std::size_t at;
};

// The cast matters: isalnum is undefined for negative char values, which non-ASCII bytes can be.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<Token> tokenize(const std::string& source) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            // An unclosed block comment swallows the rest, so the tokens found before it are all
            // there is.
            if (i == std::string::npos) break;
            i += 2;
        } else if (isWordChar(c)) {
            std::size_t end = i;
            while (end < source.size() && isWordChar(source[end])) ++end;
            // Digits count as word characters: "vec4" is one token, while "2.0" gives "2", "." and
            // "0".
            out.push_back({source.substr(i, end - i), i});
            i = end;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) out.push_back({std::string(1, c), i});
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t) { return !t.text.empty() && isWordChar(t.text[0]); }

// True when the text declares a global called name: a storage qualifier, a
// precision perhaps, a type, the name, then ";" or "[".
bool declares(const std::vector<Token>& tokens, const char* name) {
    // Starts at 2 because a qualifier and a type must precede the name.
    for (std::size_t i = 2; i + 1 < tokens.size(); ++i) {
        if (tokens[i].text != name || (tokens[i + 1].text != ";" && tokens[i + 1].text != "[")) continue;
        if (!isWord(tokens[i - 1])) continue;
        std::size_t q = i - 2;
        const std::string& before = tokens[q].text;
        // For "uniform mediump vec2 size;" the name is token 3, so q starts at 1 on "mediump" and
        // steps back to "uniform".
        if ((before == "lowp" || before == "mediump" || before == "highp") && q > 0) --q;
        const std::string& qualifier = tokens[q].text;
        if (qualifier == "uniform" || qualifier == "varying" || qualifier == "attribute" || qualifier == "in" ||
            qualifier == "out")
            return true;
    }
    return false;
}

// True when the text defines a function called name (a body, not a prototype).
bool definesFunction(const std::vector<Token>& tokens, const char* name) {
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        // The word before the name stands for the return type. "return name(x);" passes this test
        // too, but is turned down below because ";" and not "{" follows the bracket.
        if (tokens[i].text != name || tokens[i + 1].text != "(" || !isWord(tokens[i - 1])) continue;
        std::size_t j = i + 2;
        while (j < tokens.size() && tokens[j].text != ")") ++j;
        if (j + 1 < tokens.size() && tokens[j + 1].text == "{") return true;
    }
    return false;
}

// Where "void main(" starts in the text (npos: nowhere).
std::size_t mainPosition(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i].text == "void" && tokens[i + 1].text == "main" && tokens[i + 2].text == "(") return tokens[i].at;
    return std::string::npos;
}

// N is deduced from the table, so a new entry is picked up without a count to update.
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
    // Must come before tokenize: the expansion moves the text, and the offset of main is used for
    // the insert below.
    replaceAll(text, "#pragma body", body);
    const std::vector<Token> tokens = tokenize(text);
    std::string missing;
    for (const Declaration& d : inputs)
        if (!declares(tokens, d.name)) missing += d.text;
    if (textureFunction && !definesFunction(tokens, TEXTURE_FUNCTION_NAME)) {
        const std::size_t main = mainPosition(tokens);
        if (main != std::string::npos) {
            missing += TEXTURE_FUNCTION_PROTOTYPE;
            text.insert(main, TEXTURE_FUNCTION);
        } else {
            // With no main to insert before, the whole function goes on top, after the
            // declarations it reads.
            missing += TEXTURE_FUNCTION;
        }
    }
    return std::string(prefix) + missing + text;
}

}  // namespace

const std::string& ShaderSource::defaultFragment() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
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
