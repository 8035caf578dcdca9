#include "render/DrawShader.h"

#include <epoxy/gl.h>

#include "render/Renderer.h"

namespace {

DrawShader::SourceText textOf(std::string source) {
    static const DrawShader::SourceText empty = std::make_shared<const std::string>();
    return source.empty() ? empty : std::make_shared<const std::string>(std::move(source));
}

}  // namespace

DrawShader::DrawShader(std::string fragmentSource, std::string vertexSource)
    : fragmentSource_(textOf(std::move(fragmentSource))), vertexSource_(textOf(std::move(vertexSource))) {}

DrawShader::DrawShader(SourceText fragmentSource)
    : fragmentSource_(fragmentSource ? std::move(fragmentSource) : textOf("")), vertexSource_(textOf("")) {}

DrawShader::~DrawShader() {
    if (program_.id && !program_.shared && program_.context != 0 && program_.context == Renderer::contextId())
        glDeleteProgram(program_.id);
}

void DrawShader::setSources(std::string fragmentSource, std::string vertexSource) {
    fragmentSource_ = textOf(std::move(fragmentSource));
    vertexSource_ = textOf(std::move(vertexSource));
    ++sourceVersion_;
}

void DrawShader::setFloat(const std::string& name, double value) { params_[name] = {ParamKind::Float, {value}}; }

void DrawShader::setFloatArray(const std::string& name, const std::vector<double>& values) {
    params_[name] = {ParamKind::Float, values};
}

void DrawShader::setInt(const std::string& name, int value) { params_[name] = {ParamKind::Int, {double(value)}}; }

void DrawShader::setIntArray(const std::string& name, const std::vector<int>& values) {
    Param param{ParamKind::Int, {}};
    for (int v : values) param.values.push_back(v);
    params_[name] = param;
}

void DrawShader::setBool(const std::string& name, bool value) {
    params_[name] = {ParamKind::Bool, {value ? 1.0 : 0.0}};
}

void DrawShader::setBoolArray(const std::string& name, const std::vector<bool>& values) {
    Param param{ParamKind::Bool, {}};
    for (bool v : values) param.values.push_back(v ? 1.0 : 0.0);
    params_[name] = param;
}

std::vector<double> DrawShader::getFloatArray(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? std::vector<double>{} : it->second.values;
}

double DrawShader::getFloat(const std::string& name) const {
    auto values = getFloatArray(name);
    return values.empty() ? 0.0 : values[0];
}

int DrawShader::getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }

bool DrawShader::getBool(const std::string& name) const { return getFloat(name) != 0; }
