/*
 * Holds a shader's source texts and its named parameter values, and deletes its GL program when
 * that is allowed. Sources and parameter tables sit behind shared pointers that are never null, so
 * shaders can share them cheaply. All setters go through writeParam, which copies a shared table
 * before changing it, and the getters read the same table.
 */
#include "render/DrawShader.h"

#include <epoxy/gl.h>

#include "render/Renderer.h"

namespace {

// The table of a shader that never set a value.
const std::shared_ptr<const std::map<std::string, DrawShader::Param>>& emptyParams() {
    // This static pointer keeps the use count above 1 for any shader holding the table, so
    // writeParam never writes into the common empty one.
    static const auto empty = std::make_shared<const std::map<std::string, DrawShader::Param>>();
    return empty;
}

DrawShader::SourceText textOf(std::string source) {
    static const DrawShader::SourceText empty = std::make_shared<const std::string>();
    return source.empty() ? empty : std::make_shared<const std::string>(std::move(source));
}

}  // namespace

DrawShader::DrawShader(std::string fragmentSource, std::string vertexSource)
    : fragmentSource_(textOf(std::move(fragmentSource))),
      vertexSource_(textOf(std::move(vertexSource))),
      params_(emptyParams()) {}

// A null text becomes the shared empty one.
DrawShader::DrawShader(SourceText fragmentSource)
    : fragmentSource_(fragmentSource ? std::move(fragmentSource) : textOf("")),
      vertexSource_(textOf("")),
      params_(emptyParams()) {}

// A program is deleted only when it isn't shared and its context is the one Renderer reports now;
// in another context the same id could name a different program.
DrawShader::~DrawShader() {
    if (program_ && program_->id && !program_->shared && program_->context != 0 &&
        program_->context == Renderer::contextId())
        glDeleteProgram(program_->id);
}

// The version goes up even when the texts are the same as before.
void DrawShader::setSources(std::string fragmentSource, std::string vertexSource) {
    fragmentSource_ = textOf(std::move(fragmentSource));
    vertexSource_ = textOf(std::move(vertexSource));
    ++sourceVersion_;
}

// Writing an equal value of the same kind returns early and copies nothing. A sole owner changes
// its table in place.
void DrawShader::writeParam(const std::string& name, ParamKind kind, std::vector<double> values) {
    auto it = params_->find(name);
    if (it != params_->end() && it->second.kind == kind && it->second.values == values) return;
    // Another shader may share the table: this one writes into a copy of its own.
    auto own = params_.use_count() == 1 ? std::const_pointer_cast<ParamTable>(params_)
                                        : std::make_shared<ParamTable>(*params_);
    (*own)[name] = Param{kind, std::move(values)};
    params_ = std::move(own);
}

// Takes the pointer, not a copy. The first of the two to write gets its own table, and the other
// keeps the old values.
void DrawShader::shareParamsWith(const DrawShader& other) { params_ = other.params_; }

void DrawShader::setFloat(const std::string& name, double value) { writeParam(name, ParamKind::Float, {value}); }

void DrawShader::setFloatArray(const std::string& name, const std::vector<double>& values) {
    writeParam(name, ParamKind::Float, values);
}

void DrawShader::setInt(const std::string& name, int value) { writeParam(name, ParamKind::Int, {double(value)}); }

void DrawShader::setIntArray(const std::string& name, const std::vector<int>& values) {
    writeParam(name, ParamKind::Int, std::vector<double>(values.begin(), values.end()));
}

void DrawShader::setBool(const std::string& name, bool value) {
    writeParam(name, ParamKind::Bool, {value ? 1.0 : 0.0});
}

void DrawShader::setBoolArray(const std::string& name, const std::vector<bool>& values) {
    std::vector<double> numbers;
    numbers.reserve(values.size());
    for (bool v : values) numbers.push_back(v ? 1.0 : 0.0);
    writeParam(name, ParamKind::Bool, std::move(numbers));
}

// The kind isn't checked: a bool or int parameter comes back as its numbers, and an unknown name
// gives an empty list.
std::vector<double> DrawShader::getFloatArray(const std::string& name) const {
    auto it = params_->find(name);
    return it == params_->end() ? std::vector<double>{} : it->second.values;
}

double DrawShader::getFloat(const std::string& name) const {
    auto values = getFloatArray(name);
    return values.empty() ? 0.0 : values[0];
}

// Cuts toward zero, so 2.9 gives 2; an unset name gives 0.
int DrawShader::getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }

bool DrawShader::getBool(const std::string& name) const { return getFloat(name) != 0; }
