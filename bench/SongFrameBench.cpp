// One song frame's costs: the heap allocations of a steady frame (update and
// draw, headless) of a pack song and of the 100 000-note chart past their
// countdowns (goal: none), the fragments a frame draws through GL (goal: two
// screens) and a pack song's creation (goal: 0.25 s and 80 MB).
// Measured 2027-01-01 (RelWithDebInfo, llvmpipe, shared machine, old and new
// binaries one after the other):
//   allocations, median frame: tutorial 6 before, 0 after (mean 6.97 to 0.92:
//   frames that hit a note rebuild the score line); the dense chart 6 to 0.
//   fragments: 4.32 M (4.69 screens) before, 2.48 M (2.69 screens) after,
//   since the HUD cameras draw straight into the frame; the rest is the
//   stage's own overlapping full-screen pieces, so the goal is not met.
//   Since bot play is switched on after creation (creation reads it from the
//   gameplay settings, so the dense chart had been measured on the game-over
//   screen): tutorial median 0, mean 9.0-9.5 (hits: pop-ups, score line);
//   the dense chart median 6 before, 2 after (hold pieces keep their own clip
//   rectangle, a receptor's colour shift is not written again unchanged), mean
//   72 to 67; what is left is the note group's index entry for each spawned
//   note and the pop-ups of hits.
//   Then the dense chart's median 2 before, 0 after (mean 66.6 to 63.0): the
//   note group reuses its index entries (a note spawned, one removed, the
//   sort every beat), a removed hold piece's clip rectangle serves the next
//   one, a tween has room for its fields when it starts, and the note events
//   for scripts fill one kept argument list; the mean is the hits' pop-ups.
//   Then 2.48 M before, 1.67 M (1.81 screens) after, the frame pixel for
//   pixel the same: large pictures are drawn inside a scissor around their
//   cells that hold anything visible (the curtains' wide clear middle, the
//   characters' margins); untrimmedFragments shows the figure without it.
//   creation (warm caches: the last of three runs): tutorial 20 ms, daybreak
//   77 ms, eggnog 83–89 ms, about 16.5 MB held, before and after alike.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapDataDecoder.h"
#include "openfl/system/System.h"
#include "render/Renderer.h"
#include "test/TestDriver.h"

namespace {

// A chart of 100 000 notes in 16-note sections, one in five with a hold.
Value denseChart() {
    ArrayRef sections = ValueArray::make();
    for (int s = 0; s < 100000 / 16; ++s) {
        ArrayRef rows = ValueArray::make();
        for (int n = 0; n < 16; ++n)
            rows->push(ValueArray::make({(s * 16 + n) * 93.75, n % 8, n % 5 == 0 ? 187.5 : 0.0}));
        sections->push(ValueRecord::make({{"sectionNotes", rows}, {"mustHitSection", s % 2 == 0}}));
    }
    return Value(ValueRecord::make({{"song", "Benchmark"}, {"bpm", 160}, {"speed", 2.7}, {"needsVoices", false},
                                    {"notes", sections}}));
}

// Frames of the song under bot play, counting each frame's allocations on
// the game thread: the median frame is the steady one (frames that hit a
// note rebuild the score line, as they should); the mean is shown beside it.
// The song past its countdown, under bot play, drawn through GL or not.
std::unique_ptr<TestDriver> startSong(const Value& chart, bool gl) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::setCurrentLevel("shared");
    PlayState::SONG = chart;
    auto play = makeRef<PlayState>();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
    auto driver = std::make_unique<TestDriver>([play] { return play; }, config);
    // Creation takes bot play from the gameplay settings: it is switched on after.
    driver->step();
    play->cpuControlled = true;
    driver->step(299);
    return driver;
}

void runSongFrames(benchmark::State& state, const Value& chart) {
    auto driver = startSong(chart, false);
    auto play = refCast<PlayState>(FlxG::state);
    if (!play || play->startingSong || play->subState) {
        state.SkipWithError("the song did not start, or a screen is open over it");
        return;
    }
    std::vector<std::uint64_t> perFrame;
    perFrame.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const std::uint64_t before = AllocationCounter::thisThread();
        driver->step();
        perFrame.push_back(AllocationCounter::thisThread() - before);
    }
    if (!perFrame.empty()) {
        double total = 0;
        for (std::uint64_t made : perFrame) total += static_cast<double>(made);
        std::sort(perFrame.begin(), perFrame.end());
        state.counters["medianAllocationsPerFrame"] = static_cast<double>(perFrame[perFrame.size() / 2]);
        state.counters["meanAllocationsPerFrame"] = total / static_cast<double>(perFrame.size());
    }
    state.counters["notesOnScreen"] = play->notes ? play->notes->length() : 0;
    state.counters["songPosition"] = Conductor::songPosition;
    PlayState::resetForTests();
}

void BM_SongFrameAllocationsTutorial(benchmark::State& state) {
    runSongFrames(state, Song::loadFromJson("tutorial", "tutorial"));
}
BENCHMARK(BM_SongFrameAllocationsTutorial)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SongFrameAllocationsDenseChart(benchmark::State& state) {
    runSongFrames(state, denseChart());
}
BENCHMARK(BM_SongFrameAllocationsDenseChart)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

namespace {

// Fragments one song frame draws (an occlusion query over the frame, so
// every blended pixel of every draw counts, layer blits included), against
// one 1280 × 720 screen. Goal: at most two screens.
void BM_SongFrameFragmentsTutorial(benchmark::State& state) {
    auto driver = startSong(Song::loadFromJson("tutorial", "tutorial"), true);
    if (!Renderer::get()) {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    double fragments = 0;
    for (auto _ : state) {
        glBeginQuery(GL_SAMPLES_PASSED, query);
        driver->step();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 passed = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &passed);
        fragments = static_cast<double>(passed);
    }
    state.counters["drawCalls"] = Renderer::get()->drawCalls();
    state.counters["passes"] = Renderer::get()->passes();
    // The same frame once more with every picture drawn whole.
    Renderer::get()->setTrimsBlankCells(false);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    FlxG::game->captureFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    Renderer::get()->setTrimsBlankCells(true);
    GLuint64 whole = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &whole);
    glDeleteQueries(1, &query);
    state.counters["untrimmedFragments"] = static_cast<double>(whole);
    state.counters["fragmentsPerFrame"] = fragments;
    state.counters["screens"] = fragments / (1280.0 * 720.0);
    PlayState::resetForTests();
}
BENCHMARK(BM_SongFrameFragmentsTutorial)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

// A pack song's creation to its first countdown frame (stage, characters,
// scripts, HUD, notes), headless: the time and the heap bytes it leaves in
// use. Goal: 0.25 s and 80 MB for every pack song.
void BM_CreatePackSong(benchmark::State& state, const char* song) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    double heldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = Song::loadFromJson(song, song);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        auto play = makeRef<PlayState>();
        auto driver = std::make_unique<TestDriver>([play] { return play; });
        driver->step();
        benchmark::DoNotOptimize(play->startedCountdown);
        state.PauseTiming();
        heldBytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
        driver.reset();
        play.reset();
        state.ResumeTiming();
    }
    state.counters["heldMB"] = heldBytes / 1e6;
    PlayState::resetForTests();
}
BENCHMARK_CAPTURE(BM_CreatePackSong, tutorial, "tutorial")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSong, daybreak, "daybreak")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSong, eggnog, "eggnog")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// A pack song's creation to its first countdown frame from cold caches, as
// the song list starts it: the engine (and its GL context) already runs a
// blank state, every picture and sound is read afresh. Reports the time, the
// resident memory it adds (the driver's textures included with GL) and the
// heap bytes, the first run (fonts and shaders made once per process) beside
// the later ones. Goal: 0.25 s and 80 MB without GL; with GL at most 1.5
// times that (a picture's pixels are not kept twice).
// Measured 2027-01-01 (RelWithDebInfo, llvmpipe, shared machine, old and new
// binaries one after the other), resident MB added, later runs (first run):
//   tutorial  no GL 174 (178), GL 280 (344) before, 175 (201) after;
//   daybreak  no GL 268 (271), GL 461 (561) before, 270 (284) after;
//   eggnog    no GL 291 (294), GL 515 (615) before, 293 (307) after,
// since a file's pixels are let go of once uploaded and pictures go up in
// 1 MB bands. CPU time unchanged: tutorial 0.41 s without GL, 0.51-0.53 s
// with; daybreak 0.62-0.66 / 0.85-0.87 s; eggnog 0.60-0.64 / 0.85-0.87 s.
// Since decoded pixels are turned into words four bytes at a time (same
// runs, no GL): tutorial 353-359 ms before, 347 ms after, 174 MB either way.
// Most of it is decoding the stage's and characters' pictures, which are
// also most of the memory: the 0.25 s and 80 MB goal is not met.
// Since pictures decode when first needed and the characters' sheets and the
// notes on worker threads from the start (machine loaded, wall / main-thread
// CPU ms, resident MB): tutorial no GL 358-437 / 358-437 ms, 174 MB before,
// 49-77 / 26-29 ms, 117-130 MB after; with GL 479-547 / 477-547 ms, 175 MB
// before, 286-370 / 198-205 ms, 122-136 MB after; daybreak GL 756-818 ms,
// 270 MB before, 474-498 / 276-292 ms, 218-246 MB after. allDecodedMs is when
// the last picture read ahead is decoded.
void BM_CreatePackSongCold(benchmark::State& state, const char* song, bool gl) {
    Log::setEcho(false);
    DiscordClient::isInitialized = true;
    PlayState::resetForTests();
    Paths::resetForTests();
    EngineConfig config = TestDriver::defaultConfig();
    config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
    TestDriver driver([] { return makeRef<FlxState>(); }, config);
    driver.step(2);
    if (gl && !Renderer::get()) {
        state.SkipWithError("no GL context");
        return;
    }
    double residentMB = 0, heapMB = 0, firstMs = 0, firstResidentMB = 0, decodedMs = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::resetForTests();
        Paths::setCurrentLevel("shared");
        PlayState::SONG = Song::loadFromJson(song, song);
        System::gc();
        const std::int64_t residentBefore = System::totalMemory();
        const std::size_t heapBefore = mallinfo2().uordblks;
        auto play = makeRef<PlayState>();
        const auto started = std::chrono::steady_clock::now();
        state.ResumeTiming();
        FlxG::switchState(play);
        driver.step();
        benchmark::DoNotOptimize(play->startedCountdown);
        state.PauseTiming();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Pictures not drawn yet may still be decoding: their memory counts.
        BitmapDataDecoder::waitIdle();
        decodedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        System::gc();
        residentMB = static_cast<double>(System::totalMemory() - residentBefore) / 1e6;
        heapMB = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore)) / 1e6;
        if (first) {
            firstMs = ms;
            firstResidentMB = residentMB;
            first = false;
        }
        // Back to a blank state with every cache emptied, as between songs.
        play.reset();
        FlxG::switchState(makeRef<FlxState>());
        driver.step();
        Paths::clearStoredMemory();
        Paths::clearUnusedMemory();
        FlxG::bitmap->clearCache();
        state.ResumeTiming();
    }
    state.counters["residentMB"] = residentMB;
    state.counters["heapMB"] = heapMB;
    state.counters["firstMs"] = firstMs;
    state.counters["firstResidentMB"] = firstResidentMB;
    state.counters["allDecodedMs"] = decodedMs;
    PlayState::resetForTests();
}
BENCHMARK_CAPTURE(BM_CreatePackSongCold, tutorial, "tutorial", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, tutorialGL, "tutorial", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, daybreak, "daybreak", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, daybreakGL, "daybreak", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, eggnog, "eggnog", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CreatePackSongCold, eggnogGL, "eggnog", true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The quads of a frame drawn the plainest way GL allows: one program, one
// texture array holding the part of each picture the frame samples, one
// buffer uploaded per frame and one draw call, into the same target.
class BareBatch {
public:
    BareBatch(const std::vector<Renderer::SentQuad>& sent, int targetW, int targetH)
        : width_(targetW), height_(targetH) {
        struct Part {
            float x0, y0, x1, y1;  // target pixels
            float u0, v0, u1, v1;  // at (x0, y0) and (x1, y1)
            std::size_t layer;
            bool smooth;
        };
        std::vector<Part> parts;
        std::vector<unsigned> textures;
        for (const Renderer::SentQuad& s : sent) {
            Part part{};
            if (!clippedPart(s, part.x0, part.y0, part.x1, part.y1, part.u0, part.v0, part.u1, part.v1)) continue;
            auto at = std::find(textures.begin(), textures.end(), s.texture);
            part.layer = static_cast<std::size_t>(at - textures.begin());
            if (at == textures.end()) {
                textures.push_back(s.texture);
                regions_.push_back({s.textureWidth, s.textureHeight, s.textureWidth, s.textureHeight, 0, 0});
            }
            // The texels sampled, with a texel around them for smoothing.
            Region& r = regions_[part.layer];
            const float w = static_cast<float>(s.textureWidth), h = static_cast<float>(s.textureHeight);
            const float tx0 = std::min(part.u0, part.u1) * w, tx1 = std::max(part.u0, part.u1) * w;
            const float ty0 = std::min(part.v0, part.v1) * h, ty1 = std::max(part.v0, part.v1) * h;
            r.left = std::min(r.left, std::max(0, static_cast<int>(tx0) - 1));
            r.top = std::min(r.top, std::max(0, static_cast<int>(ty0) - 1));
            r.right = std::max(r.right, std::min(s.textureWidth, static_cast<int>(std::ceil(tx1)) + 1));
            r.bottom = std::max(r.bottom, std::min(s.textureHeight, static_cast<int>(std::ceil(ty1)) + 1));
            part.smooth = s.smoothing;
            parts.push_back(part);
        }
        for (const Region& r : regions_) {
            layerW_ = std::max(layerW_, r.right - r.left);
            layerH_ = std::max(layerH_, r.bottom - r.top);
        }
        makeTextureArray(textures);
        for (const Part& p : parts) {
            const Region& r = regions_[p.layer];
            auto u = [&](float u) { return (u * static_cast<float>(r.width) - static_cast<float>(r.left)) / layerW_; };
            auto v = [&](float v) { return (v * static_cast<float>(r.height) - static_cast<float>(r.top)) / layerH_; };
            const float layer = static_cast<float>(p.layer), smooth = p.smooth ? 1.0f : 0.0f;
            const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corners) {
                const float x = c[0] ? p.x1 : p.x0, y = c[1] ? p.y1 : p.y0;
                const float pu = c[0] ? p.u1 : p.u0, pv = c[1] ? p.v1 : p.v0;
                vertices_.insert(vertices_.end(), {x, y, u(pu), v(pv), layer, smooth});
                ownVertices_.insert(ownVertices_.end(), {x, y, pu, pv, 0, smooth});
            }
            if (ownRuns_.empty() || ownRuns_.back().texture != textures[p.layer])
                ownRuns_.push_back({textures[p.layer], static_cast<GLint>(ownVertices_.size() / 6 - 6), 0});
            ownRuns_.back().count += 6;
        }
        program_ = makeProgram("sampler2DArray", "texCoord", "ivec3(texel, int(texCoord.z))");
        ownProgram_ = makeProgram("sampler2D", "texCoord.xy", "texel");
        for (GLuint program : {program_, ownProgram_}) {
            glUseProgram(program);
            glUniform2f(glGetUniformLocation(program, "size"), static_cast<float>(width_), static_cast<float>(height_));
        }
        glGenSamplers(1, &samplerLinear_);
        glSamplerParameteri(samplerLinear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerLinear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerLinear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplerLinear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const GLsizei stride = 6 * sizeof(float);
        const GLint sizes[] = {2, 2, 1, 1};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
        }
    }
    ~BareBatch() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
        glDeleteProgram(ownProgram_);
        glDeleteSamplers(1, &samplerLinear_);
        glDeleteTextures(1, &array_);
    }
    BareBatch(const BareBatch&) = delete;
    BareBatch& operator=(const BareBatch&) = delete;

    int quads() const { return static_cast<int>(vertices_.size() / 36); }
    std::size_t layers() const { return regions_.size(); }

    void draw() const {
        begin(program_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 6));
    }

    // The same quads with the same program, but sampling the frame's own
    // textures, one draw call for each run of quads of one texture.
    void drawWithOwnTextures() const {
        begin(ownProgram_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ownVertices_.size() * sizeof(float)),
                     ownVertices_.data(), GL_STREAM_DRAW);
        for (const Run& run : ownRuns_) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
    }

private:
    void begin(GLuint program) const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, samplerLinear_);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }

    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct Region {
        int width, height;  // the whole picture
        int left, top, right, bottom;
    };

    // The part of a sent quad its scissor and the target let through, with
    // the texture coordinates at its corners (quads along the axes only).
    bool clippedPart(const Renderer::SentQuad& s, float& x0, float& y0, float& x1, float& y1, float& u0, float& v0,
                     float& u1, float& v1) const {
        const auto& q = s.quad;
        const bool xAlongS = q[0].y == q[1].y && q[0].x == q[3].x;
        const bool xAlongT = q[0].x == q[1].x && q[0].y == q[3].y;
        if (!xAlongS && !xAlongT) return false;
        float left = std::min({q[0].x, q[1].x, q[2].x}), right = std::max({q[0].x, q[1].x, q[2].x});
        float top = std::min({q[0].y, q[1].y, q[2].y}), bottom = std::max({q[0].y, q[1].y, q[2].y});
        left = std::max(left, 0.0f);
        top = std::max(top, 0.0f);
        right = std::min(right, static_cast<float>(width_));
        bottom = std::min(bottom, static_cast<float>(height_));
        if (s.scissor.width >= 0) {
            const float sTop = static_cast<float>(height_ - s.scissor.y - s.scissor.height);
            left = std::max(left, static_cast<float>(s.scissor.x));
            right = std::min(right, static_cast<float>(s.scissor.x + s.scissor.width));
            top = std::max(top, sTop);
            bottom = std::min(bottom, sTop + static_cast<float>(s.scissor.height));
        }
        if (!(left < right && top < bottom)) return false;
        auto uvAt = [&](float x, float y, float& u, float& v) {
            const float s1 = xAlongS ? (x - q[0].x) / (q[1].x - q[0].x) : (y - q[0].y) / (q[1].y - q[0].y);
            const float t1 = xAlongS ? (y - q[0].y) / (q[3].y - q[0].y) : (x - q[0].x) / (q[3].x - q[0].x);
            u = q[0].u + s1 * (q[1].u - q[0].u) + t1 * (q[3].u - q[0].u);
            v = q[0].v + s1 * (q[1].v - q[0].v) + t1 * (q[3].v - q[0].v);
            if (s.flippedV) v = 1 - v;
        };
        x0 = left, y0 = top, x1 = right, y1 = bottom;
        uvAt(x0, y0, u0, v0);
        uvAt(x1, y1, u1, v1);
        return true;
    }

    void makeTextureArray(const std::vector<unsigned>& textures) {
        glGenTextures(1, &array_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, std::max(1, layerW_), std::max(1, layerH_),
                     static_cast<GLsizei>(std::max<std::size_t>(1, textures.size())), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::vector<std::uint8_t> pixels;
        for (std::size_t layer = 0; layer < textures.size(); ++layer) {
            const Region& r = regions_[layer];
            pixels.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4);
            glBindTexture(GL_TEXTURE_2D, textures[layer]);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, r.width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.left);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.top);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), r.right - r.left,
                            r.bottom - r.top, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }

    // One program for every quad: nearest texels fetched by hand where the
    // frame draws them unsmoothed, filtered ones elsewhere.
    static GLuint makeProgram(const std::string& sampler, const std::string& coord, const std::string& texel) {
        static const char* vertex = R"(#version 330 core
in vec2 position;
in vec2 uv;
in float layer;
in float smooth;
out vec3 texCoord;
flat out float smoothed;
uniform vec2 size;
void main() {
    texCoord = vec3(uv, layer);
    smoothed = smooth;
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
})";
        const std::string fragment = "#version 330 core\n"
                                     "in vec3 texCoord;\n"
                                     "flat in float smoothed;\n"
                                     "out vec4 color;\n"
                                     "uniform " + sampler + " bitmap;\n"
                                     "void main() {\n"
                                     "    if (smoothed > 0.5) {\n"
                                     "        color = texture(bitmap, " + coord + ");\n"
                                     "    } else {\n"
                                     "        vec2 size = vec2(textureSize(bitmap, 0).xy);\n"
                                     "        ivec2 texel = clamp(ivec2(floor(texCoord.xy * size)), ivec2(0),\n"
                                     "                            ivec2(size) - 1);\n"
                                     "        color = texelFetch(bitmap, " + texel + ", 0);\n"
                                     "    }\n"
                                     "}\n";
        auto stage = [](GLenum type, const char* source) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            return shader;
        };
        GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment.c_str());
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        const char* names[] = {"position", "uv", "layer", "smooth"};
        for (GLuint i = 0; i < 4; ++i) glBindAttribLocation(program, i, names[i]);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "bitmap"), 0);
        return program;
    }

    int width_, height_;
    int layerW_ = 1, layerH_ = 1;
    std::vector<Region> regions_;
    std::vector<float> vertices_;
    std::vector<float> ownVertices_;
    std::vector<Run> ownRuns_;
    GLuint array_ = 0, program_ = 0, ownProgram_ = 0, vao_ = 0, vbo_ = 0, samplerLinear_ = 0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

GLuint64 fragmentsOf(const std::function<void()>& draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 passed = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &passed);
    glDeleteQueries(1, &query);
    return passed;
}

// The GL time of drawing one steady song frame (its recorded lists drawn
// again, glFinish after) beside a bare batch of the very quads it sent,
// timed in turns in one run. CPU time of the calling thread: run with
// LP_NUM_THREADS=0 so the software rasteriser works in that thread and the
// machine's other load stretches only wall time. Goal: at most 1.2 times
// the bare batch (the ratio counter is the median of the per-frame ratios).
// Beside them: the bare program drawing from the frame's own textures
// (ownTexturesMs), and the frame with every picture drawn whole
// (untrimmedMs).
// Measured 2027-01-01 21:50 UTC (RelWithDebInfo, llvmpipe, load 19-33),
// medians of three runs: engine 14.8-16.3 ms, bare 9.1-10.0 ms (1.62-1.64x);
// own textures 12.9-14.3 ms, so the engine is 1.14x the bare program on the
// same textures and most of the gap is llvmpipe sampling the large pictures
// more slowly than compact layers of one array. With every picture drawn
// whole the same frame took 22.8-23.5 ms (the bare batch of its trimmed
// quads 10.0 ms).
void BM_SongFrameGLTimeTutorial(benchmark::State& state) {
    auto driver = startSong(Song::loadFromJson("tutorial", "tutorial"), true);
    Renderer* renderer = Renderer::get();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<Renderer::SentQuad> sent;
    renderer->recordSentQuads(&sent);
    FlxG::game->redrawFrame();
    renderer->recordSentQuads(nullptr);
    glFinish();
    const int drawCalls = renderer->drawCalls();
    BareBatch bare(sent, FlxG::width, FlxG::height);
    const GLuint64 engineFragments = fragmentsOf([] { FlxG::game->redrawFrame(); });
    const GLuint64 bareFragments = fragmentsOf([&] { bare.draw(); });
    const GLuint64 ownTexturesFragments = fragmentsOf([&] { bare.drawWithOwnTextures(); });
    std::vector<double> engineMs, bareMs, ratios, ownTexturesMs, untrimmedMs;
    for (auto _ : state) {
        const double start = threadCpuMs();
        FlxG::game->redrawFrame();
        glFinish();
        const double between = threadCpuMs();
        bare.draw();
        glFinish();
        const double end = threadCpuMs();
        bare.drawWithOwnTextures();
        glFinish();
        const double afterOwn = threadCpuMs();
        ownTexturesMs.push_back(afterOwn - end);
        renderer->setTrimsBlankCells(false);
        FlxG::game->redrawFrame();
        glFinish();
        renderer->setTrimsBlankCells(true);
        untrimmedMs.push_back(threadCpuMs() - afterOwn);
        engineMs.push_back(between - start);
        bareMs.push_back(end - between);
        ratios.push_back((between - start) / std::max(1e-6, end - between));
    }
    auto median = [](std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["engineMs"] = median(engineMs);
    state.counters["bareMs"] = median(bareMs);
    state.counters["ratio"] = median(ratios);
    state.counters["ownTexturesMs"] = median(ownTexturesMs);
    state.counters["untrimmedMs"] = median(untrimmedMs);
    state.counters["drawCalls"] = drawCalls;
    state.counters["quads"] = static_cast<double>(sent.size());
    state.counters["bareQuads"] = bare.quads();
    state.counters["layers"] = static_cast<double>(bare.layers());
    state.counters["fragments"] = static_cast<double>(engineFragments);
    state.counters["bareFragments"] = static_cast<double>(bareFragments);
    state.counters["ownTexturesFragments"] = static_cast<double>(ownTexturesFragments);
    PlayState::resetForTests();
}
BENCHMARK(BM_SongFrameGLTimeTutorial)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
