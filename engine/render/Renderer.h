#pragma once
// The GL 3.3 sprite renderer: quads are collected into one vertex buffer and
// drawn with one call per run of items that share a texture, shader, blend
// mode and filter. It exists only while a GL context is current.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Ref.h"
#include "render/DrawItem.h"
#include "render/DrawShader.h"

class CoverageMask;
class RenderTarget;

class Renderer {
public:
    // The renderer of the current GL context; null when there is none.
    static Renderer* get();
    // Frees every GL object; call before the context goes away.
    static void shutdown();
    // Identifies the current context's renderer (0: none), so objects can
    // tell whether their GL names are still valid.
    static std::uint64_t contextId();

    // The pixels a run may draw, in GL window coordinates (width < 0: all).
    struct Scissor {
        int x = 0, y = 0, width = -1, height = -1;
        bool operator==(const Scissor&) const = default;
    };
    // One quad as it went to GL.
    struct SentQuad {
        unsigned texture = 0;
        int textureWidth = 1;
        int textureHeight = 1;
        std::array<DrawVertex, 4> quad{};
        bool flippedV = false;
        BlendMode blend = BlendMode::NORMAL;
        bool smoothing = false;
        Scissor scissor;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts drawing into target (or the window's buffer when null, of the
    // given size), clearing it to clearArgb when clear is true.
    void begin(RenderTarget* target, int width, int height, std::uint32_t clearArgb, bool clear = true);
    void draw(const DrawItem& item);
    void drawList(const DrawList& items);
    // A texture by GL name (render targets store rows bottom-up: flippedV).
    void drawTexture(unsigned texture, int textureWidth, int textureHeight, bool flippedV,
                     const std::array<DrawVertex, 4>& quad, float alpha, BlendMode blend, bool smoothing);
    // Sends what is collected to GL.
    void flush();

    // Draw calls since the last resetStats (benchmarks, tests).
    int drawCalls() const { return drawCalls_; }
    // Shader programs compiled and linked since the renderer started.
    int programsLinked() const { return programsLinked_; }
    // Targets drawn into (begin calls) since the last resetStats.
    int passes() const { return passes_; }
    void resetStats() {
        drawCalls_ = 0;
        passes_ = 0;
    }

    // Large pictures are drawn with the pixels around their blank cells cut
    // away (on by default; tests and benchmarks compare the two).
    void setTrimsBlankCells(bool trims) { trimsBlankCells_ = trims; }
    // Every quad collected from now on is also added to into (null: stops),
    // so benchmarks can draw the very same quads through a bare batch.
    void recordSentQuads(std::vector<SentQuad>* into) { sentQuads_ = into; }

    unsigned whiteTexture() const { return whiteTexture_; }
    // Someone else bound a texture (uploads do): the next draw binds its own.
    void forgetTextureBinding() { boundTexture_ = ~0u; }
    // GL state may have been changed behind the renderer's back (start of a
    // target, other GL code): everything is set again before the next draw.
    void forgetState();
    // GL_MAX_TEXTURE_SIZE of the context.
    int maxTextureSize() const { return maxTextureSize_; }
    // Reused memory for converting pixels before an upload.
    std::vector<std::uint8_t>& uploadBuffer() { return uploadBuffer_; }

    // The composed game view and the whole window of the last frame.
    RenderTarget& gameViewTarget() { return *gameView_; }
    RenderTarget& windowTarget() { return *window_; }

private:
    struct GpuVertex {
        float x, y, u, v;
        float alpha;
        float mr, mg, mb, ma;
        float offR, offG, offB, offA;
    };
    struct BatchKey {
        unsigned texture = 0;
        int textureWidth = 1;
        int textureHeight = 1;
        const DrawShader* shader = nullptr;
        BlendMode blend = BlendMode::NORMAL;
        bool smoothing = false;
        Scissor scissor;
        bool operator==(const BatchKey&) const = default;
    };

    void startRun(const BatchKey& key, const Ref<DrawShader>& shader);
    void pushQuad(const std::array<DrawVertex, 4>& quad, const DrawItem& colour, bool flipV);
    void drawTriangles(const DrawItem& item, const BatchKey& key);
    // An item whose image is kept as tiles: one quad per tile it covers.
    void drawTiled(const DrawItem& item, BatchKey key, std::span<const DrawTexture::Tile> tiles, int imageWidth,
                   int imageHeight);
    // A large picture drawn with the pixels around its blank cells cut away
    // (a scissor over the bounds of the cells that draw), or not at all when
    // none of those is on the target; false when it is to be drawn as usual.
    bool drawTrimmed(const DrawItem& item, BatchKey key, const CoverageMask& mask, int imageWidth, int imageHeight);
    // The program to draw shader with (the default one when it fails).
    unsigned useProgram(const DrawShader& shader);
    // The program of the shader's sources: a known one or a newly linked one.
    std::shared_ptr<DrawShader::Program> programFor(const DrawShader& shader);
    std::shared_ptr<DrawShader::Program> linkShaderProgram(const DrawShader& shader, bool shared);
    void applyBlend(BlendMode blend);
    void ensureIndexCapacity(std::size_t quads);
    // Copies the collected vertices into the stream buffer; returns the
    // first vertex's index there.
    std::size_t streamVertices();

    // Linked programs by their sources: every note has a shader of its own,
    // all with the same sources, and each would otherwise link its own
    // program when first drawn. Bounded; past the bound a shader links its
    // own program as before.
    static constexpr std::size_t kMaxSharedPrograms = 256;
    std::unordered_map<std::string, std::shared_ptr<DrawShader::Program>> sharedPrograms_;
    // The same programs by the source objects themselves (shaders made from
    // one shared text, as a song's notes are, find theirs without building a
    // key from the text). The entry holds the texts, so an address is never
    // reused by another text while listed.
    struct ProgramOfSources {
        DrawShader::SourceText vertex;
        DrawShader::SourceText fragment;
        std::shared_ptr<DrawShader::Program> program;
    };
    static constexpr std::size_t kMaxSourceObjects = 4 * kMaxSharedPrograms;
    std::map<std::pair<const std::string*, const std::string*>, ProgramOfSources> programsBySource_;
    int programsLinked_ = 0;

    std::unique_ptr<RenderTarget> gameView_;
    std::unique_ptr<RenderTarget> window_;
    BatchKey key_;
    Ref<DrawShader> runShader_;
    Ref<DrawShader> defaultShader_;
    Ref<DrawShader> plainShader_;
    std::vector<GpuVertex> vertices_;
    bool runHasColorTransform_ = false;
    bool runPending_ = false;
    // False while a triangle list (not quads) is collected.
    bool quadMode_ = true;
    std::array<float, 16> projection_{};
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    // The vertex buffer is filled front to back and orphaned when full, so
    // no draw waits for the GPU to finish reading an earlier part.
    std::size_t vboCapacity_ = 0;
    std::size_t vboOffset_ = 0;
    // What GL holds now (~0u / -1: unknown).
    unsigned currentProgram_ = ~0u;
    unsigned boundTexture_ = ~0u;
    unsigned boundSampler_ = ~0u;
    int currentBlend_ = -1;
    // The size of the target begun last.
    bool trimsBlankCells_ = true;
    std::vector<SentQuad>* sentQuads_ = nullptr;
    int targetWidth_ = 1;
    int targetHeight_ = 1;
    bool arraysBound_ = false;
    std::uint64_t projectionSerial_ = 1;
    unsigned ibo_ = 0;
    std::size_t indexQuads_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned samplerNearest_ = 0;
    unsigned samplerLinear_ = 0;
    int drawCalls_ = 0;
    int passes_ = 0;
    int maxTextureSize_ = 4096;
    std::vector<std::uint8_t> uploadBuffer_;
};
