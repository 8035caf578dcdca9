#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include <epoxy/gl.h>

#include "render/Renderer.h"

REFLECT_CLASS(FlxGraphicsShader, "flixel.graphics.tile.FlxGraphicsShader", Object) {
    c.method("setFloat", &FlxGraphicsShader::setFloat);
    c.method("setFloatArray", &FlxGraphicsShader::setFloatArray);
    c.method("setInt", &FlxGraphicsShader::setInt);
    c.method("setBool", &FlxGraphicsShader::setBool);
    c.method("getFloat", &FlxGraphicsShader::getFloat);
    c.method("getFloatArray", &FlxGraphicsShader::getFloatArray);
    c.method("getInt", &FlxGraphicsShader::getInt);
    c.method("getBool", &FlxGraphicsShader::getBool);
}

namespace {

FlxGraphicsShader::SourceText textOf(std::string source) {
    static const FlxGraphicsShader::SourceText empty = std::make_shared<const std::string>();
    return source.empty() ? empty : std::make_shared<const std::string>(std::move(source));
}

}  // namespace

FlxGraphicsShader::FlxGraphicsShader(std::string fragmentSource, std::string vertexSource)
    : fragmentSource_(textOf(std::move(fragmentSource))), vertexSource_(textOf(std::move(vertexSource))) {}

FlxGraphicsShader::FlxGraphicsShader(SourceText fragmentSource)
    : fragmentSource_(fragmentSource ? std::move(fragmentSource) : textOf("")), vertexSource_(textOf("")) {}

FlxGraphicsShader::~FlxGraphicsShader() {
    if (program_.id && !program_.shared && program_.context != 0 && program_.context == Renderer::contextId())
        glDeleteProgram(program_.id);
}

void FlxGraphicsShader::setSources(std::string fragmentSource, std::string vertexSource) {
    fragmentSource_ = textOf(std::move(fragmentSource));
    vertexSource_ = textOf(std::move(vertexSource));
    ++sourceVersion_;
}

void FlxGraphicsShader::setFloat(const std::string& name, double value) { params_[name] = {ParamKind::Float, {value}}; }

void FlxGraphicsShader::setFloatArray(const std::string& name, const std::vector<double>& values) {
    params_[name] = {ParamKind::Float, values};
}

void FlxGraphicsShader::setInt(const std::string& name, int value) { params_[name] = {ParamKind::Int, {double(value)}}; }

void FlxGraphicsShader::setIntArray(const std::string& name, const std::vector<int>& values) {
    Param param{ParamKind::Int, {}};
    for (int v : values) param.values.push_back(v);
    params_[name] = param;
}

void FlxGraphicsShader::setBool(const std::string& name, bool value) {
    params_[name] = {ParamKind::Bool, {value ? 1.0 : 0.0}};
}

void FlxGraphicsShader::setBoolArray(const std::string& name, const std::vector<bool>& values) {
    Param param{ParamKind::Bool, {}};
    for (bool v : values) param.values.push_back(v ? 1.0 : 0.0);
    params_[name] = param;
}

std::vector<double> FlxGraphicsShader::getFloatArray(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? std::vector<double>{} : it->second.values;
}

double FlxGraphicsShader::getFloat(const std::string& name) const {
    auto values = getFloatArray(name);
    return values.empty() ? 0.0 : values[0];
}

int FlxGraphicsShader::getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }

bool FlxGraphicsShader::getBool(const std::string& name) const { return getFloat(name) != 0; }
