/*
 * Turns draw items into batched GL calls. Vertices gather in a run described by one key (texture,
 * shader, blend, smoothing, scissor), and an item whose key differs flushes the run before
 * starting its own. flush() picks the program, sends the uniforms and state that changed, streams
 * the vertices and issues one draw call. begin() comes before drawing, since it selects the
 * target, sets the projection and drops the remembered GL state. Programs are linked on first use
 * and shared between shaders with equal sources, within set limits.
 */
#include "render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/Trace.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"
#include "render/CoverageMask.h"
#include "render/RenderTarget.h"
#include "render/ShaderSource.h"

namespace {

std::unique_ptr<Renderer>& instanceSlot() {
    static std::unique_ptr<Renderer> instance;
    return instance;
}
// The id is 0 while no renderer exists. GL objects store the id they were made under and compare
// it later to learn whether their names still mean anything.
std::uint64_t& currentContextId() {
    static std::uint64_t id = 0;
    return id;
}
// Kept apart from the current id so that shutdown() can zero that one without an id being handed
// out twice.
std::uint64_t& nextContextId() {
    static std::uint64_t id = 0;
    return id;
}

// Attribute slots shared by every program (bound before linking).
enum Attribute : GLuint { POSITION = 0, TEXCOORD = 1, ALPHA = 2, MULTIPLIER = 3, OFFSET = 4 };

GLuint compileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one character, so a driver that reports an empty log still leaves a valid
        // buffer. Appending through c_str() below drops the terminator that GL counts in the
        // length.
        std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log += stage == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ";
        log += info.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles and links; 0 with the error text in log on failure.
GLuint linkProgram(const std::string& vertex, const std::string& fragment, std::string& log) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, log);
    // The fragment stage is compiled only after the vertex stage succeeded, so the log holds the
    // errors of one stage.
    GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. With
    // the same slots in every program, one vertex array serves them all.
    glBindAttribLocation(program, POSITION, "openfl_Position");
    glBindAttribLocation(program, TEXCOORD, "openfl_TextureCoord");
    glBindAttribLocation(program, ALPHA, "openfl_Alpha");
    glBindAttribLocation(program, MULTIPLIER, "openfl_ColorMultiplier");
    glBindAttribLocation(program, OFFSET, "openfl_ColorOffset");
    glLinkProgram(program);
    // The program keeps its attached stages alive; deleting them now lets them go together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, info.data());
        log += info.c_str();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void readUniforms(DrawShader::Program& program) {
    program.uniforms.clear();
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string uniform(name, static_cast<std::size_t>(length));
        // GL reports an array as "name[0]". It is stored as "name", the form parameters are looked
        // up by, while the location is still asked for under the full name.
        if (auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        program.uniforms[uniform] = {glGetUniformLocation(program.id, name), type};
    }
}

// A missing name gives -1, which glUniform calls silently ignore, so callers need not check
// whether a program uses an input.
int uniformLocation(const DrawShader::Program& program, const std::string& name) {
    auto it = program.uniforms.find(name);
    return it == program.uniforms.end() ? -1 : it->second.first;
}

// Looks the standard inputs up once and sets the ones that never change.
void prepareStandardInputs(DrawShader::Program& program) {
    using P = DrawShader::Program;
    program.standard[P::MATRIX] = uniformLocation(program, "openfl_Matrix");
    program.standard[P::TEXTURE_SIZE] = uniformLocation(program, "openfl_TextureSize");
    program.standard[P::HAS_COLOR_TRANSFORM] = uniformLocation(program, "hasColorTransform");
    program.standard[P::OPENFL_HAS_COLOR_TRANSFORM] = uniformLocation(program, "openfl_HasColorTransform");
    // glUniform acts on the program in use. This one stays in use afterwards, which
    // linkShaderProgram() records in currentProgram_.
    glUseProgram(program.id);
    glUniform1i(uniformLocation(program, "bitmap"), 0);
    glUniform1i(uniformLocation(program, "hasTransform"), 1);
}

// The inputs the renderer itself sets on a program.
bool isStandardInput(const std::string& name) {
    return name == "openfl_Matrix" || name == "openfl_TextureSize" || name == "hasColorTransform" ||
           name == "openfl_HasColorTransform" || name == "bitmap" || name == "hasTransform";
}

// Sets one user parameter by the uniform's declared type.
void applyParam(int location, unsigned type, const DrawShader::Param& param) {
    // The type declared in GLSL decides the call, not the parameter's own kind. Entries past the
    // end read 0: {0.5} on a vec3 gives (0.5, 0, 0), and an empty Param clears the uniform.
    auto at = [&](std::size_t i) { return i < param.values.size() ? param.values[i] : 0.0; };
    auto f = [&](std::size_t i) { return static_cast<float>(at(i)); };
    // Conversion cuts off the fraction, so 2.9 becomes 2, and 0.5 on a bool uniform becomes false.
    auto n = [&](std::size_t i) { return static_cast<GLint>(at(i)); };
    switch (type) {
        case GL_FLOAT: glUniform1f(location, f(0)); break;
        case GL_FLOAT_VEC2: glUniform2f(location, f(0), f(1)); break;
        case GL_FLOAT_VEC3: glUniform3f(location, f(0), f(1), f(2)); break;
        case GL_FLOAT_VEC4: glUniform4f(location, f(0), f(1), f(2), f(3)); break;
        case GL_INT:
        case GL_BOOL: glUniform1i(location, n(0)); break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: glUniform2i(location, n(0), n(1)); break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: glUniform3i(location, n(0), n(1), n(2)); break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: glUniform4i(location, n(0), n(1), n(2), n(3)); break;
        default: break;  // samplers and matrices are not user parameters
    }
}

// True when the item leaves the target as it is wherever its texels, or its
// alpha, are 0: the standard programs give transparent black there whatever
// the colour transform, and every blend but DARKEN (a minimum) keeps what is
// below transparent black. A program of the item's own may draw anything.
bool drawsNothingWhereClear(const DrawItem& item) { return !item.shader && item.blend != BlendMode::DARKEN; }

// Pictures on less of the target than this are drawn whole: leaving their
// blank cells out would cost more than it saves.
constexpr float kLeastAreaToTrim = 128.0f * 128.0f;

// a + (b − a) × p, exactly a at 0 and exactly b at 1, so parts of a quad
// meet its own edges exactly.
float along(float a, float b, float p) { return p <= 0 ? a : p >= 1 ? b : a + (b - a) * p; }

}  // namespace

Renderer* Renderer::get() {
    auto& slot = instanceSlot();
    if (slot) return slot.get();
    // Without a platform or GL the slot stays empty, so a later call tries again once GL is there.
    if (!Runtime::hasPlatform() || !Runtime::platform().hasGL()) return nullptr;
    // The new id is in place before the constructor runs, so nothing made from then on carries the
    // id of an earlier context.
    currentContextId() = ++nextContextId();
    slot = std::make_unique<Renderer>();
    return slot.get();
}

void Renderer::shutdown() {
    // The renderer goes while its id is still current: its destructor releases the render targets,
    // and these delete their GL names only when the ids match.
    instanceSlot().reset();
    currentContextId() = 0;
}

std::uint64_t Renderer::contextId() { return currentContextId(); }

Renderer::Renderer()
    : gameView_(std::make_unique<RenderTarget>()), window_(std::make_unique<RenderTarget>()),
      defaultShader_(makeRef<DrawShader>()),
      plainShader_(makeRef<DrawShader>(ShaderSource::plainFragment())) {
    glGenVertexArrays(1, &vao_);
    // The vertex array records the attribute layout and the index buffer binding, so flush() needs
    // to bind little more than this one object.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(GpuVertex);
    auto attribute = [&](GLuint slot, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(POSITION, 2, offsetof(GpuVertex, x));
    attribute(TEXCOORD, 2, offsetof(GpuVertex, u));
    attribute(ALPHA, 1, offsetof(GpuVertex, alpha));
    attribute(MULTIPLIER, 4, offsetof(GpuVertex, mr));
    attribute(OFFSET, 4, offsetof(GpuVertex, offR));
    ensureIndexCapacity(1024);
    // One mebibyte of vertex space to begin with; streamVertices() enlarges it when a single run
    // needs more.
    vboCapacity_ = std::size_t(1) << 20;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);

    // Items without a bitmap sample this one white pixel, so plain colours run through the same
    // programs as images.
    const std::uint32_t white = 0xFFFFFFFF;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);

    // Filtering sits in sampler objects, which override the texture's own settings. One texture
    // can thus be drawn smooth by one item and sharp by the next without being changed.
    glGenSamplers(1, &samplerNearest_);
    glGenSamplers(1, &samplerLinear_);
    for (GLuint sampler : {samplerNearest_, samplerLinear_}) {
        GLint filter = sampler == samplerLinear_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // A query that yields nothing leaves the member's initial value in place.
    if (maxTexture > 0) maxTextureSize_ = maxTexture;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

Renderer::~Renderer() {
    gameView_->release();
    window_->release();
    // The renderer's two own shaders are kept out of the shared table by programFor(), so their
    // programs are deleted separately.
    for (const Ref<DrawShader>& own : {defaultShader_, plainShader_})
        if (own->program() && own->program()->id) glDeleteProgram(own->program()->id);
    // Failed sources are in this table too, with id 0, which glDeleteProgram ignores.
    for (const auto& [sources, program] : sharedPrograms_) glDeleteProgram(program->id);
    glDeleteSamplers(1, &samplerNearest_);
    glDeleteSamplers(1, &samplerLinear_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void Renderer::ensureIndexCapacity(std::size_t quads) {
    if (quads <= indexQuads_) return;
    // Growing at least twofold keeps rebuilds rare when the quad count creeps up.
    std::size_t capacity = std::max(quads, indexQuads_ * 2);
    std::vector<GLuint> indices(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gets 4, 5, 6 and 4,
        // 6, 7. Indices count from the start of a run; the draw call adds the position of its
        // first vertex.
        GLuint base = static_cast<GLuint>(q * 4);
        GLuint* out = &indices[q * 6];
        out[0] = base;
        out[1] = base + 1;
        out[2] = base + 2;
        out[3] = base;
        out[4] = base + 2;
        out[5] = base + 3;
    }
    // The index buffer binding belongs to the vertex array, so this selects the buffer that the
    // upload writes to.
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = capacity;
}

void Renderer::forgetState() {
    // Values that no real state has, so the next flush sets each piece of state again instead of
    // relying on what other GL code may have left.
    currentProgram_ = ~0u;
    boundTexture_ = ~0u;
    boundSampler_ = ~0u;
    currentBlend_ = -1;
    arraysBound_ = false;
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::begin(RenderTarget* target, int width, int height, std::uint32_t clearArgb, bool clear) {
    // The pending run belongs to the previous target and has to be drawn before the framebuffer,
    // viewport and projection change.
    flush();
    forgetState();
    ++passes_;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
    // A render target's own size wins over the width and height passed in, which count only for
    // the window. At least 1 keeps the projection's divisions finite.
    int w = std::max(1, target ? target->width() : width);
    int h = std::max(1, target ? target->height() : height);
    glViewport(0, 0, w, h);
    targetWidth_ = w;
    targetHeight_ = h;
    if (clear) {
        float a = static_cast<float>((clearArgb >> 24) & 0xFF) / 255.0f;
        float r = static_cast<float>((clearArgb >> 16) & 0xFF) / 255.0f;
        float g = static_cast<float>((clearArgb >> 8) & 0xFF) / 255.0f;
        float b = static_cast<float>(clearArgb & 0xFF) / 255.0f;
        // Targets hold premultiplied colour, so the clear colour is premultiplied as well:
        // 0x80FF0000 clears to a red of about 0.5 at alpha 0.5.
        glClearColor(r * a, g * a, b * a, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Pixels with y pointing down to normalised device coordinates.
    const std::array<float, 16> projection = {2.0f / static_cast<float>(w), 0, 0, 0, 0, -2.0f / static_cast<float>(h),
                                              0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    // On a target 1280 wide, x = 640 maps to 640 * 2 / 1280 - 1 = 0, the centre; y = 0 maps to 1,
    // the top. The serial moves only when the matrix does, so programs that already hold it skip
    // the upload.
    if (projection != projection_) {
        projection_ = projection;
        ++projectionSerial_;
    }
}

void Renderer::drawList(const DrawList& items) {
    for (const DrawItem& item : items) draw(item);
}

void Renderer::draw(const DrawItem& item) {
    BatchKey key;
    if (item.bitmap) {
        const std::span<const DrawTexture::Tile> tiles = item.bitmap->textureTiles();
        // Taken for tiled images too, as their binding still carries the full size that
        // drawTiled() scales by. For other images this call also precedes coverage(), which
        // describes the texture as just updated.
        const DrawTexture::Binding binding = item.bitmap->textureBinding();
        if (!tiles.empty()) {
            key.shader = item.shader.get();
            key.blend = item.blend;
            key.smoothing = item.smoothing;
            drawTiled(item, key, tiles, binding.width, binding.height);
            return;
        }
        key.texture = binding.texture;
        key.textureWidth = binding.width;
        key.textureHeight = binding.height;
    } else {
        key.texture = whiteTexture_;
    }
    // Covers freed images. The tiled path above has its own check for each tile, because a tiled
    // image has no texture here.
    if (!key.texture) return;
    key.shader = item.shader.get();
    key.blend = item.blend;
    key.smoothing = item.smoothing;
    if (!item.triangles.empty()) {
        drawTriangles(item, key);
        return;
    }
    if (drawsNothingWhereClear(item)) {
        // Written as a negation so that a NaN alpha is dropped along with zero and negative ones.
        if (!(item.alpha > 0)) return;
        const CoverageMask* mask = item.bitmap ? item.bitmap->coverage() : nullptr;
        if (trimsBlankCells_ && mask && mask->hasBlankCells() &&
            drawTrimmed(item, key, *mask, key.textureWidth, key.textureHeight))
            return;
    }
    if (!runPending_ || !(key == key_)) startRun(key, item.shader);
    // The flag only rises within a run: one such item moves the whole run to the default program.
    // The other quads keep their look, since multipliers and offsets travel with each vertex.
    if (item.hasColorTransform()) runHasColorTransform_ = true;
    pushQuad(item.quad, item, false);
}

bool Renderer::drawTrimmed(const DrawItem& item, BatchKey key, const CoverageMask& mask, int imageWidth,
                           int imageHeight) {
    // True means the item is dealt with, even when nothing was drawn; false asks draw() to draw it
    // whole. The quad's geometry stays untouched, only a scissor around its drawing cells is
    // added.
    const std::array<DrawVertex, 4>& q = item.quad;
    // Rectangles along the target's axes, the image along their edges. Edge
    // s runs from corner 0 to corner 1, edge t from corner 0 to corner 3.
    const bool xAlongS = q[0].y == q[1].y && q[0].x == q[3].x && q[1].x == q[2].x && q[3].y == q[2].y;
    const bool xAlongT = q[0].x == q[1].x && q[0].y == q[3].y && q[1].y == q[2].y && q[3].x == q[2].x;
    const bool uAlongS = q[0].v == q[1].v && q[0].u == q[3].u && q[1].u == q[2].u && q[3].v == q[2].v;
    const bool uAlongT = q[0].u == q[1].u && q[0].v == q[3].v && q[1].v == q[2].v && q[3].u == q[2].u;
    // Exactly one direction has to hold for position and for image. Neither holds for a rotated or
    // skewed quad, and both hold only when the quad has collapsed to a point.
    if (xAlongS == xAlongT || uAlongS == uAlongT) return false;
    // The cross product of edges s and t gives the area whichever of the two runs horizontally.
    const float area = std::abs((q[1].x - q[0].x) * (q[3].y - q[0].y) - (q[1].y - q[0].y) * (q[3].x - q[0].x));
    if (!(area >= kLeastAreaToTrim)) return false;

    // The frame's part of the image, in image pixels.
    const float w = static_cast<float>(imageWidth), h = static_cast<float>(imageHeight);
    // Start is the value at corner 0 and end the value at the far edge, so a mirrored image has
    // start above end. The sorted x0..x1 and y0..y1 below serve the cell walk, the unsorted pairs
    // the mapping.
    const float uStart = q[0].u, uEnd = uAlongS ? q[1].u : q[3].u;
    const float vStart = q[0].v, vEnd = uAlongS ? q[3].v : q[1].v;
    const float x0 = std::min(uStart, uEnd) * w, x1 = std::max(uStart, uEnd) * w;
    const float y0 = std::min(vStart, vEnd) * h, y1 = std::max(vStart, vEnd) * h;
    // Within the image (which also bounds the cells walked); NaN fails too.
    if (!(x0 >= 0 && x1 <= w && y0 >= 0 && y1 <= h && x0 < x1 && y0 < y1)) return false;

    // A point of the image to the target: its place along the quad's edges.
    auto parameter = [](float pixel, float size, float start, float end) {
        // Inverts the interpolation along an edge. For a mirrored image with u from 1 to 0, pixel
        // 25 of 100 gives (0.25 - 1) / (0 - 1) = 0.75. End differs from start here, as empty
        // ranges were turned away above.
        return std::clamp((pixel / size - start) / (end - start), 0.0f, 1.0f);
    };
    auto toTarget = [&](float imageX, float imageY, float& targetX, float& targetY) {
        const float pu = parameter(imageX, w, uStart, uEnd), pv = parameter(imageY, h, vStart, vEnd);
        // When the image lies turned on the quad, u advances along edge t and v along edge s, so
        // the two places swap.
        const float s = uAlongS ? pu : pv, t = uAlongS ? pv : pu;
        targetX = xAlongS ? along(q[0].x, q[1].x, s) : along(q[0].x, q[3].x, t);
        targetY = xAlongS ? along(q[0].y, q[3].y, t) : along(q[0].y, q[1].y, s);
    };
    const int cell = CoverageMask::kCell;
    const int columnFrom = static_cast<int>(x0) / cell;
    // The end is exclusive. When x1 falls exactly on a cell edge this takes in one column too
    // many, which the empty-overlap test in the loop skips.
    const int columnTo = std::min(mask.columns(), static_cast<int>(std::ceil(x1)) / cell + 1);
    const int rowFrom = static_cast<int>(y0) / cell;
    const int rowTo = std::min(mask.rows(), static_cast<int>(std::ceil(y1)) / cell + 1);
    const float targetW = static_cast<float>(targetWidth_), targetH = static_cast<float>(targetHeight_);
    // The bounds, on the target, of the cells that draw and are seen.
    float left = targetW, top = targetH, right = 0, bottom = 0;
    // The bounds above start inside out, so the first drawing cell sets them, and they stay inside
    // out if there is none.
    bool blankSeen = false;
    for (int row = rowFrom; row < rowTo; ++row) {
        for (int column = columnFrom; column < columnTo; ++column) {
            // A cell is cut to the frame's own part of the image, so the parts of it belonging to
            // neighbouring frames add nothing to the bounds.
            const float cx0 = std::max(x0, static_cast<float>(column * cell));
            const float cx1 = std::min(x1, static_cast<float>((column + 1) * cell));
            const float cy0 = std::max(y0, static_cast<float>(row * cell));
            const float cy1 = std::min(y1, static_cast<float>((row + 1) * cell));
            if (!(cx0 < cx1 && cy0 < cy1)) continue;
            float ax, ay, bx, by;
            // Opposite corners are enough because the quad lies along the axes; the min and max
            // below put them in order for mirrored or turned quads.
            toTarget(cx0, cy0, ax, ay);
            toTarget(cx1, cy1, bx, by);
            const float l = std::max(0.0f, std::min(ax, bx)), r = std::min(targetW, std::max(ax, bx));
            const float t = std::max(0.0f, std::min(ay, by)), b = std::min(targetH, std::max(ay, by));
            // Cells outside the target count neither as drawing nor as blank, so blank cells off
            // the target are no reason to set a scissor.
            if (!(l < r && t < b)) continue;
            if (!mask.drawsAt(column, row)) {
                blankSeen = true;
                continue;
            }
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        }
    }
    // With no blank cell in view a scissor would save nothing, so the quad goes back to the
    // ordinary path.
    if (!blankSeen) return false;
    // Nothing that draws is on the target.
    if (!(left < right && top < bottom)) return true;
    // Whole pixels around the bounds: the pixels added lie in blank cells or
    // off the quad, so the quad itself draws exactly what it drew before.
    const int pixelLeft = static_cast<int>(std::floor(left)), pixelRight = static_cast<int>(std::ceil(right));
    const int pixelTop = static_cast<int>(std::floor(top)), pixelBottom = static_cast<int>(std::ceil(bottom));
    // GL counts scissor rows from the bottom. On a target 720 high, bounds from 100 to 300 give y
    // = 720 - 300 = 420 and a height of 200.
    key.scissor = {pixelLeft, targetHeight_ - pixelBottom, pixelRight - pixelLeft, pixelBottom - pixelTop};
    if (!runPending_ || !(key == key_)) startRun(key, item.shader);
    if (item.hasColorTransform()) runHasColorTransform_ = true;
    pushQuad(item.quad, item, false);
    return true;
}

namespace {

// A point of a quad at (s, t): s runs from its left edge to its right, t from
// its top to its bottom.
DrawVertex quadPoint(const std::array<DrawVertex, 4>& q, float s, float t) {
    // The four weights add up to 1 and apply to positions and texture coordinates alike: (0.5, 0)
    // is midway between corners 0 and 1, and whole corners come back at 0 and 1.
    auto mix = [&](float DrawVertex::*field) {
        return (1 - s) * (1 - t) * q[0].*field + s * (1 - t) * q[1].*field + s * t * q[2].*field +
               (1 - s) * t * q[3].*field;
    };
    return {mix(&DrawVertex::x), mix(&DrawVertex::y), mix(&DrawVertex::u), mix(&DrawVertex::v)};
}

// The part [from, to] of a quad's parameter (0..1) in which a texture
// coordinate running from c0 (at 0) to c1 (at 1) lies in [low, high].
bool parameterRange(float c0, float c1, float low, float high, float& from, float& to) {
    // A constant coordinate would divide by zero below. It is inside the range along the entire
    // edge or nowhere.
    if (c0 == c1) {
        from = 0;
        to = 1;
        return c0 >= low && c0 <= high;
    }
    // For c0 = 0.2, c1 = 0.8 and a range of 0.5 to 1, a is 0.5 and b about 1.33, clamped to
    // 0.5..1. Mirrored, from 0.8 to 0.2, the ends come out swapped and give 0..0.5.
    float a = (low - c0) / (c1 - c0);
    float b = (high - c0) / (c1 - c0);
    if (a > b) std::swap(a, b);
    from = std::max(0.0f, a);
    to = std::min(1.0f, b);
    // A range that only touches the edge has no length and is refused, so no empty quads are sent.
    return from < to;
}

}  // namespace

void Renderer::drawTiled(const DrawItem& item, BatchKey key, std::span<const DrawTexture::Tile> tiles,
                         int imageWidth, int imageHeight) {
    // Triangle lists of tiled images are not split.
    if (!item.triangles.empty() || imageWidth <= 0 || imageHeight <= 0) return;
    const std::array<DrawVertex, 4>& q = item.quad;
    // The image runs along the quad's edges: u along its width and v along
    // its height, or, for a frame stored turned, the other way round.
    const bool straight = q[0].u == q[3].u && q[0].v == q[1].v;
    const bool turned = q[0].u == q[1].u && q[0].v == q[3].v;
    // With any other mapping, the part showing one tile need not be a rectangle in s and t, so the
    // item is not drawn.
    if (!straight && !turned) return;
    const float w = static_cast<float>(imageWidth), h = static_cast<float>(imageHeight);
    for (const DrawTexture::Tile& tile : tiles) {
        const float u0 = static_cast<float>(tile.x) / w, u1 = static_cast<float>(tile.x + tile.width) / w;
        const float v0 = static_cast<float>(tile.y) / h, v1 = static_cast<float>(tile.y + tile.height) / h;
        float s0, s1, t0, t1;
        // Edge s follows u on a straight frame and v on a turned one. When the first range is
        // empty the second is not computed, and the tile is skipped before t0 and t1 are read.
        const bool overlaps = straight ? parameterRange(q[0].u, q[1].u, u0, u1, s0, s1) &&
                                             parameterRange(q[0].v, q[3].v, v0, v1, t0, t1)
                                       : parameterRange(q[0].v, q[1].v, v0, v1, s0, s1) &&
                                             parameterRange(q[0].u, q[3].u, u0, u1, t0, t1);
        if (!overlaps) continue;
        std::array<DrawVertex, 4> part = {quadPoint(q, s0, t0), quadPoint(q, s1, t0), quadPoint(q, s1, t1),
                                          quadPoint(q, s0, t1)};
        for (DrawVertex& v : part) {
            // From a fraction of the whole image to a fraction of this tile. In an image 8000 wide
            // with a tile at 4096 of width 3904, u = 0.75 is pixel 6000 and becomes 1904 / 3904,
            // about 0.49.
            v.u = (v.u * w - static_cast<float>(tile.x)) / static_cast<float>(tile.width);
            v.v = (v.v * h - static_cast<float>(tile.y)) / static_cast<float>(tile.height);
        }
        key.texture = tile.texture;
        key.textureWidth = tile.width;
        key.textureHeight = tile.height;
        // Only this tile is left out; the others still draw.
        if (!key.texture) continue;
        if (!runPending_ || !(key == key_)) startRun(key, item.shader);
        if (item.hasColorTransform()) runHasColorTransform_ = true;
        pushQuad(part, item, false);
    }
}

void Renderer::drawTexture(unsigned texture, int textureWidth, int textureHeight, bool flippedV,
                           const std::array<DrawVertex, 4>& quad, float alpha, BlendMode blend, bool smoothing) {
    BatchKey key;
    key.texture = texture;
    key.textureWidth = textureWidth;
    key.textureHeight = textureHeight;
    key.blend = blend;
    key.smoothing = smoothing;
    if (!runPending_ || !(key == key_)) startRun(key, nullptr);
    // A temporary item carries the alpha to pushQuad(); its other colour values stay at the
    // defaults of DrawItem.
    DrawItem colour;
    colour.alpha = alpha;
    pushQuad(quad, colour, flippedV);
}

void Renderer::startRun(const BatchKey& key, const Ref<DrawShader>& shader) {
    // Must come first, since flush() draws the old run with the key and shader replaced below.
    flush();
    key_ = key;
    // The key holds only a raw pointer. This reference keeps the shader alive until the run is
    // flushed, even if the item that brought it is gone by then.
    runShader_ = shader;
    runPending_ = true;
    runHasColorTransform_ = false;
}

void Renderer::pushQuad(const std::array<DrawVertex, 4>& quad, const DrawItem& c, bool flipV) {
    // When a record is being kept, it gets the coordinates as passed in together with the flip
    // flag, not the flipped result.
    if (sentQuads_)
        sentQuads_->push_back({key_.texture, key_.textureWidth, key_.textureHeight, quad, flipV, key_.blend,
                               key_.smoothing, key_.scissor});
    // The corners go in as 0 to 3, the order the index pattern expects. Offsets are scaled from
    // 0..255 to 0..1, so 51 becomes 0.2, and the multiplier's alpha is fixed at 1 because the
    // item's alpha has an attribute of its own.
    for (const DrawVertex& v : quad) {
        vertices_.push_back({v.x, v.y, v.u, flipV ? 1.0f - v.v : v.v, c.alpha, c.red, c.green, c.blue, 1.0f,
                             c.redOffset / 255.0f, c.greenOffset / 255.0f, c.blueOffset / 255.0f,
                             c.alphaOffset / 255.0f});
    }
}

void Renderer::applyBlend(BlendMode blend) {
    if (currentBlend_ == static_cast<int>(blend)) return;
    currentBlend_ = static_cast<int>(blend);
    GLenum equation = GL_FUNC_ADD;
    // Colours are premultiplied, so normal drawing adds the source unscaled over what its alpha
    // lets through.
    GLenum src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    switch (blend) {
        case BlendMode::ADD: dst = GL_ONE; break;
        // Gives src * dst + dst * (1 - alpha): an opaque 0.5 over 0.4 leaves 0.2, and transparent
        // black leaves the target as it is.
        case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
        case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
        case BlendMode::SUBTRACT:
            // The reversed form computes target minus source; GL clamps results below 0 in these
            // 8-bit targets.
            equation = GL_FUNC_REVERSE_SUBTRACT;
            dst = GL_ONE;
            break;
        // GL ignores the blend factors for MAX and MIN, so src and dst need no change in these two
        // cases.
        case BlendMode::LIGHTEN: equation = GL_MAX; break;
        case BlendMode::DARKEN: equation = GL_MIN; break;
        default: break;
    }
    // Alpha always accumulates as in normal drawing, so layers stay composable.
    glBlendEquationSeparate(equation, GL_FUNC_ADD);
    glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

std::shared_ptr<DrawShader::Program> Renderer::linkShaderProgram(const DrawShader& shader,
                                                                         bool shared) {
    auto program = std::make_shared<DrawShader::Program>();
    program->context = contextId();
    program->shared = shared;
    std::string log;
    program->id = linkProgram(ShaderSource::buildVertex(shader.vertexSource()),
                              ShaderSource::buildFragment(shader.fragmentSource()), log);
    ++programsLinked_;
    if (program->id) {
        readUniforms(*program);
        prepareStandardInputs(*program);
        // prepareStandardInputs() switched GL to this program, so the remembered one has to
        // follow. A failed link switches nothing and leaves the record right.
        currentProgram_ = program->id;
    } else {
        // The failure is stored in the program object, so useProgram() falls back without
        // compiling the same source on each draw.
        program->failed = true;
        Log::engine("shader failed to compile, drawing without it: " + log);
    }
    return program;
}

std::shared_ptr<DrawShader::Program> Renderer::programFor(const DrawShader& shader) {
    // The renderer's own shaders get programs outside the shared tables, matching the way the
    // destructor deletes them.
    const bool shareable = &shader != defaultShader_.get() && &shader != plainShader_.get();
    if (!shareable) return linkShaderProgram(shader, false);
    const std::pair<const std::string*, const std::string*> objects{shader.vertexText().get(),
                                                                    shader.fragmentText().get()};
    // The quick path compares two addresses and reads no text, which suits the many shaders made
    // from one shared source.
    if (auto known = programsBySource_.find(objects); known != programsBySource_.end())
        return known->second.program;
    // Texts of their own: compare them whole (a failed source is remembered
    // too, or every note with it would link and log it again).
    std::string sources = shader.vertexSource() + '\0' + shader.fragmentSource();
    std::shared_ptr<DrawShader::Program> program;
    // The zero byte between the two texts keeps their border in the key; without it "ab" + "c" and
    // "a" + "bc" would find the same program.
    if (auto known = sharedPrograms_.find(sources); known != sharedPrograms_.end()) {
        program = known->second;
    } else {
        // Once the table is full, a new program is not marked shared and stays with the one shader
        // it was linked for.
        const bool keep = sharedPrograms_.size() < kMaxSharedPrograms;
        program = linkShaderProgram(shader, keep);
        if (keep) sharedPrograms_.emplace(std::move(sources), program);
    }
    // The entry holds both texts as well as the program. While it exists neither text can be
    // freed, so their addresses cannot come to stand for other sources.
    if (program->shared && programsBySource_.size() < kMaxSourceObjects)
        programsBySource_.emplace(objects, ProgramOfSources{shader.vertexText(), shader.fragmentText(), program});
    return program;
}

unsigned Renderer::useProgram(const DrawShader& shader) {
    std::shared_ptr<DrawShader::Program>& slot = shader.program();
    // A program is chosen anew on first use, after the GL context was replaced, or when the
    // shader's sources have changed since the last choice.
    if (!slot || slot->context != contextId() || shader.programVersion() != shader.sourceVersion()) {
        // A shared program may serve other shaders, and an id from a former context may now name
        // something else, so neither is deleted here.
        if (slot && slot->id && !slot->shared && slot->context == contextId()) glDeleteProgram(slot->id);
        slot = programFor(shader);
        shader.setProgramVersion(shader.sourceVersion());
    }
    const DrawShader::Program& program = *slot;
    // A failed program is replaced by the default one. If that has failed too, 0 ends the
    // recursion and tells flush() to drop the run.
    if (program.failed) return &shader == defaultShader_.get() ? 0 : useProgram(*defaultShader_);
    if (currentProgram_ != program.id) {
        glUseProgram(program.id);
        currentProgram_ = program.id;
    }
    return program.id;
}

void Renderer::flush() {
    if (!runPending_ || vertices_.empty()) {
        runPending_ = false;
        vertices_.clear();
        return;
    }
    // An item's own shader comes first. Otherwise the default program runs only when some quad
    // needs a colour transform, and the plain one handles the rest.
    const DrawShader& shader =
        runShader_ ? *runShader_ : (runHasColorTransform_ ? *defaultShader_ : *plainShader_);
    if (useProgram(shader) == 0) {
        vertices_.clear();
        runPending_ = false;
        return;
    }
    // The same fallback that useProgram() made: the values remembered below have to be those of
    // the program now in use.
    DrawShader::Program& program = shader.program()->failed ? *defaultShader_->program() : *shader.program();
    // User parameters first, so the standard inputs always win.
    if (runShader_ && !shader.program()->failed) {
        for (const auto& [name, param] : shader.params()) {
            // Parameters the program has no active uniform for are skipped, as GLSL compilers drop
            // unused ones.
            auto it = program.uniforms.find(name);
            if (it != program.uniforms.end()) applyParam(it->second.first, it->second.second, param);
        }
        // A shared program still holds what another shader set: the
        // uniforms this one never set read 0 again.
        if (program.shared)
            for (const auto& [name, uniform] : program.uniforms)
                if (!shader.hasParam(name) && !isStandardInput(name))
                    applyParam(uniform.first, uniform.second, DrawShader::Param{});
        // A parameter may share a standard input's name: set them all again.
        program.projectionSerial = 0;
        // No texture has these sizes and the flag is only 0 or 1, so the comparisons below fail
        // and send the values again.
        program.textureWidth = program.textureHeight = -1;
        program.colorTransform = -1;
    }
    using P = DrawShader::Program;
    // Uniform values stay with a program while others are in use, so each program remembers what
    // it holds and this works across switches.
    if (program.projectionSerial != projectionSerial_) {
        glUniformMatrix4fv(program.standard[P::MATRIX], 1, GL_FALSE, projection_.data());
        program.projectionSerial = projectionSerial_;
    }
    const float textureW = static_cast<float>(key_.textureWidth), textureH = static_cast<float>(key_.textureHeight);
    if (program.textureWidth != textureW || program.textureHeight != textureH) {
        glUniform2f(program.standard[P::TEXTURE_SIZE], textureW, textureH);
        program.textureWidth = textureW;
        program.textureHeight = textureH;
    }
    const int colorTransform = runHasColorTransform_ ? 1 : 0;
    if (program.colorTransform != colorTransform) {
        glUniform1i(program.standard[P::HAS_COLOR_TRANSFORM], colorTransform);
        glUniform1i(program.standard[P::OPENFL_HAS_COLOR_TRANSFORM], colorTransform);
        program.colorTransform = colorTransform;
    }

    if (boundTexture_ != key_.texture) {
        glBindTexture(GL_TEXTURE_2D, key_.texture);
        boundTexture_ = key_.texture;
    }
    const unsigned sampler = key_.smoothing ? samplerLinear_ : samplerNearest_;
    if (boundSampler_ != sampler) {
        glBindSampler(0, sampler);
        boundSampler_ = sampler;
    }
    // Does nothing when the mode is unchanged since the last flush or begin().
    applyBlend(key_.blend);

    if (!arraysBound_) {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        arraysBound_ = true;
    }
    // Needs the vertex buffer bound above, as it works on whatever GL_ARRAY_BUFFER refers to.
    const std::size_t first = streamVertices();
    std::size_t quads = vertices_.size() / 4;
    // A scissor holds for its own run only, so nothing else (clears
    // included) ever meets one left behind.
    const Scissor& scissor = key_.scissor;
    // A negative width stands for no scissor.
    if (scissor.width >= 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    }
    if (quadMode_) {
        ensureIndexCapacity(quads);
        // The index pattern begins at vertex 0, so the run's first position in the stream is added
        // as the base vertex.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLint>(first));
    } else {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(vertices_.size()));
    }
    if (scissor.width >= 0) glDisable(GL_SCISSOR_TEST);
    ++drawCalls_;
    vertices_.clear();
    runPending_ = false;
    // Runs are quads unless drawTriangles() says otherwise for the list it is about to flush.
    quadMode_ = true;
}

std::size_t Renderer::streamVertices() {
    const std::size_t bytes = vertices_.size() * sizeof(GpuVertex);
    // Runs are appended one after another. When the next does not fit in what is left, or is
    // larger than the whole store, writing restarts at 0 in a new one.
    if (bytes > vboCapacity_ || vboOffset_ + bytes > vboCapacity_) {
        // A fresh store: the GPU keeps the old one while it still reads it.
        vboCapacity_ = std::max(vboCapacity_, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
        vboOffset_ = 0;
    }
    // This part of the buffer was not used since the store was made.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(vboOffset_), static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    // Mapping can fail; the plain upload then writes the same bytes to the same place. The
    // unsynchronised mapping relies on no range being written twice within one store.
    if (target) {
        std::memcpy(target, vertices_.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vboOffset_), static_cast<GLsizeiptr>(bytes),
                        vertices_.data());
    }
    // Divides evenly, since the offset grows by whole vertices and restarts at 0. After 400
    // vertices in this store, the next run begins at vertex 400.
    const std::size_t first = vboOffset_ / sizeof(GpuVertex);
    vboOffset_ += bytes;
    return first;
}

void Renderer::drawTriangles(const DrawItem& item, const BatchKey& key) {
    // Flushes any waiting quads while quadMode_ still describes them, so the flag may be cleared
    // only after this call.
    startRun(key, item.shader);
    runHasColorTransform_ = item.hasColorTransform();
    quadMode_ = false;
    for (const DrawVertex& v : item.triangles)
        vertices_.push_back({v.x, v.y, v.u, v.v, item.alpha, item.red, item.green, item.blue, 1.0f,
                             item.redOffset / 255.0f, item.greenOffset / 255.0f, item.blueOffset / 255.0f,
                             item.alphaOffset / 255.0f});
    // Drawn at once, because a following quad with the same key would otherwise join vertices that
    // are not laid out in fours.
    flush();
}
