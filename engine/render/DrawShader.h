#pragma once
// What the renderer draws a shader from: GLSL fragment (and optionally
// vertex) source in the ES 1.0 style, compiled when first drawn, plus the
// values of its uniforms. One shader object may be shared by several draws;
// values set now show from the next frame. A uniform never set reads 0 / false.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

class DrawShader : public Object {
public:
    enum class ParamKind { Float, Int, Bool };
    struct Param {
        ParamKind kind = ParamKind::Float;
        std::vector<double> values;
    };

    // Source text that many shaders of one kind share (each note has a
    // shader of its own, all with the same text).
    using SourceText = std::shared_ptr<const std::string>;

    // Empty sources mean the standard ones.
    explicit DrawShader(std::string fragmentSource = "", std::string vertexSource = "");
    explicit DrawShader(SourceText fragmentSource);
    ~DrawShader() override;

    const std::string& fragmentSource() const { return *fragmentSource_; }
    const std::string& vertexSource() const { return *vertexSource_; }
    // Replaces the sources; the program is rebuilt on the next draw.
    void setSources(std::string fragmentSource, std::string vertexSource = "");

    void setFloat(const std::string& name, double value);
    // float, vec2, vec3 or vec4 by the uniform's type; missing entries read 0.
    void setFloatArray(const std::string& name, const std::vector<double>& values);
    void setInt(const std::string& name, int value);
    void setIntArray(const std::string& name, const std::vector<int>& values);
    void setBool(const std::string& name, bool value);
    void setBoolArray(const std::string& name, const std::vector<bool>& values);
    // Takes the other shader's values (shared until either writes).
    void shareParamsWith(const DrawShader& other);
    // Empty when never set.
    std::vector<double> getFloatArray(const std::string& name) const;
    double getFloat(const std::string& name) const;
    int getInt(const std::string& name) const;
    bool getBool(const std::string& name) const;
    bool hasParam(const std::string& name) const { return params_->count(name) != 0; }
    const std::map<std::string, Param>& params() const { return *params_; }

    // The renderer's compiled program for this shader's sources.
    struct Program {
        unsigned id = 0;
        std::uint64_t context = 0;
        // The program belongs to the renderer's table of programs by source,
        // shared by every shader with the same sources (not deleted here).
        bool shared = false;
        bool failed = false;
        // name → (location, GL type)
        std::map<std::string, std::pair<int, unsigned>> uniforms;
        // Locations of the inputs the renderer sets on every draw, looked up
        // once, and the values they hold now (set again only when they change).
        enum Standard { MATRIX, TEXTURE_SIZE, HAS_COLOR_TRANSFORM, OPENFL_HAS_COLOR_TRANSFORM, STANDARD_COUNT };
        int standard[STANDARD_COUNT] = {-1, -1, -1, -1};
        std::uint64_t projectionSerial = 0;
        float textureWidth = -1;
        float textureHeight = -1;
        int colorTransform = -1;
    };
    // Null until the renderer first draws with this shader; shaders of the
    // same sources hold the same program.
    std::shared_ptr<Program>& program() const { return program_; }
    std::uint64_t sourceVersion() const { return sourceVersion_; }
    // The source version the program was chosen for.
    std::uint64_t programVersion() const { return programVersion_; }
    void setProgramVersion(std::uint64_t version) const { programVersion_ = version; }
    // The source texts themselves: shaders made from one shared text hold the
    // same objects, which the renderer keys its programs by.
    const SourceText& fragmentText() const { return fragmentSource_; }
    const SourceText& vertexText() const { return vertexSource_; }

private:
    SourceText fragmentSource_;
    SourceText vertexSource_;
    // Uniform values, shared between shaders until one of them writes a
    // different value (a song's notes all start with the same few).
    using ParamTable = std::map<std::string, Param>;
    void writeParam(const std::string& name, ParamKind kind, std::vector<double> values);
    std::shared_ptr<const ParamTable> params_;
    std::uint64_t sourceVersion_ = 1;
    mutable std::shared_ptr<Program> program_;
    mutable std::uint64_t programVersion_ = 0;
};
