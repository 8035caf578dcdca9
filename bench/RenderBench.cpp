// 500 and 5000 animated, alpha-blended 80×80 sprites at 1280×720 through the
// engine (update, draw lists, the frame into the window), beside a bare-GL
// baseline drawing the same quads with the same texture in one buffer and one
// draw call, in the same run and context, so the ratio of the two holds on any
// machine. A headless run reports the update cost alone. 200 sprites with a
// graphic each report the heap allocations of a steady frame.
//
// Goals: engine ≤ 1.3× the bare batch at 500 and at 5000 sprites; 0
// allocations per frame with 200 distinct graphics.
// Measured (release build, llvmpipe, this machine, 2026-12-31, side by side):
//   before: 500 sprites 2.1× the bare batch (4.8 ms of fixed cost per frame);
//           661 allocations per frame at 204 draw calls.
//   now:    500 sprites 1.0×–1.25× (e.g. 10.8 vs 10.6 ms, 13.0 vs 10.4 ms), 5000 sprites
//           1.09×–1.26× (80.6 vs 73.8 ms, 94 vs 75 ms), measured while other builds loaded the
//           machine (load 20–30), so repeat on a quiet one; 200 distinct graphics: 0 allocations
//           per frame (the last 2 were the camera list's snapshot and the mouse's point).
//   re-measured 22:10 UTC, load 32–60 (no quiet moment came): 500 sprites 9.0 vs 3.1 ms, 9.8 vs
//           10.6 ms, 7.7 vs 10.4 ms; 5000 sprites 52 vs 43 ms (1.22×), 74 vs 52 ms (1.43×), 71 vs
//           66 ms (1.07×). llvmpipe's own threads swing the bare batch by 3× under this load, so
//           these ratios say nothing either way.
//   measured load-proof 2027-01-01 00:15–00:21 UTC (load 33–52): LP_NUM_THREADS=0 makes llvmpipe
//           draw in the calling thread, so the benchmark's CPU time holds the whole frame and the
//           other sessions' load only stretches wall time. Two runs of 3 interleaved repetitions,
//           medians of CPU time: 500 sprites 15.8 vs 14.8 ms (1.07×), 15.9 vs 15.2 ms (1.05×);
//           5000 sprites 157 vs 152 ms (1.03×), 180 vs 162 ms (1.11×). Goal met.
//   (run: LP_NUM_THREADS=0 benchmarks --benchmark_filter='BareGL|EngineSprites'
//         --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "test/TestDriver.h"

namespace {

constexpr int SIZE = 80;
constexpr int FRAMES = 4;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// A sheet of four 80×80 frames with soft (half-transparent) edges.
Ref<BitmapData> sheet() {
    auto bitmap = makeRef<BitmapData>(SIZE * FRAMES, SIZE, true, 0x80FFFFFF);
    for (int f = 0; f < FRAMES; ++f)
        bitmap->fillRect(Rectangle(f * SIZE + 8, 8, SIZE - 16, SIZE - 16), 0xFF000000u | (0x3F * (f + 1)) << 16);
    return bitmap;
}

struct Placement {
    float x, y;
};

std::vector<Placement> placements(int count) {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> px(0, WIDTH - SIZE), py(0, HEIGHT - SIZE);
    std::vector<Placement> out(static_cast<std::size_t>(count));
    for (auto& p : out) p = {px(random), py(random)};
    return out;
}

class SceneState : public FlxState {
public:
    SceneState(int count, bool distinct) : count_(count), distinct_(distinct) {}
    void create() override {
        auto graphic = FlxGraphic::fromBitmapData(sheet(), false, "bench-sheet");
        for (const Placement& p : placements(count_)) {
            auto sprite = makeRef<FlxSprite>(p.x, p.y);
            // A graphic of its own: one draw call per sprite.
            sprite->loadGraphic(distinct_ ? FlxGraphic::fromBitmapData(sheet(), true) : graphic, true, SIZE, SIZE);
            sprite->animation->add("spin", {0, 1, 2, 3}, 24, true);
            sprite->animation->play("spin");
            add(sprite);
        }
    }

private:
    int count_;
    bool distinct_;
};

std::unique_ptr<TestDriver> startScene(bool gl, int count, bool distinct = false) {
    Log::setEcho(false);
    EngineConfig config = TestDriver::defaultConfig();
    config.render = gl ? EngineConfig::Render::Offscreen : EngineConfig::Render::None;
    config.stageWidth = WIDTH;
    config.stageHeight = HEIGHT;
    auto driver =
        std::make_unique<TestDriver>([count, distinct] { return makeRef<SceneState>(count, distinct); }, config);
    driver->step();
    return driver;
}

void EngineSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto driver = startScene(true, count);
    Renderer* renderer = Renderer::get();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        driver->step();
        glFinish();
    }
    state.counters["draw_calls"] = renderer->drawCalls();
    state.counters["sprites"] = count;
}

// Steady frames of 200 sprites that each have a graphic of their own.
void DistinctGraphics(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto driver = startScene(true, count, true);
    Renderer* renderer = Renderer::get();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    driver->step(30);  // every texture uploaded, every list at its size
    AllocationCounter::Scope allocations;
    for (auto _ : state) {
        driver->step();
        glFinish();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer->drawCalls();
}

const char* BASELINE_VERTEX = R"(#version 330 core
in vec2 position;
in vec2 uv;
out vec2 texCoord;
uniform vec2 size;
void main() {
    texCoord = uv;
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
})";

const char* BASELINE_FRAGMENT = R"(#version 330 core
in vec2 texCoord;
out vec4 color;
uniform sampler2D bitmap;
void main() { color = texture(bitmap, texCoord); })";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same quads and texture, one buffer and one draw call, into a 1280×720
// target, re-uploaded every frame as the sprites' would be.
void BareGLBaseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto driver = startScene(true, count);
    Renderer* renderer = Renderer::get();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    Ref<BitmapData> texture = sheet();
    GLuint textureId = texture->texture();
    RenderTarget target;
    target.ensure(WIDTH, HEIGHT);

    GLuint program = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, BASELINE_VERTEX), fs = compile(GL_FRAGMENT_SHADER, BASELINE_FRAGMENT);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "uv");
    glLinkProgram(program);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));

    std::vector<Placement> where = placements(count);
    std::vector<float> vertices;
    vertices.reserve(static_cast<std::size_t>(count) * 6 * 4);
    int frame = 0;
    for (auto _ : state) {
        vertices.clear();
        ++frame;
        for (const Placement& p : where) {
            float u0 = static_cast<float>((frame / 3) % FRAMES) / FRAMES, u1 = u0 + 1.0f / FRAMES;
            float x0 = p.x, y0 = p.y, x1 = p.x + SIZE, y1 = p.y + SIZE;
            const float quad[6][4] = {{x0, y0, u0, 0}, {x1, y0, u1, 0}, {x1, y1, u1, 1},
                                      {x0, y0, u0, 0}, {x1, y1, u1, 1}, {x0, y1, u0, 1}};
            for (auto& v : quad) vertices.insert(vertices.end(), v, v + 4);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "size"), WIDTH, HEIGHT);
        glUniform1i(glGetUniformLocation(program, "bitmap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureId);
        glBindSampler(0, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, count * 6);
        glFinish();
    }
    state.counters["draw_calls"] = 1;
    state.counters["sprites"] = count;
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

// Update and draw-list recording only (no GL).
void HeadlessUpdate(benchmark::State& state) {
    auto driver = startScene(false, 5000);
    for (auto _ : state) driver->step();
    state.counters["sprites"] = 5000;
}

}  // namespace

BENCHMARK(BareGLBaseline)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(EngineSprites)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DistinctGraphics)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(HeadlessUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);
