#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/addons/ui/FlxUIFilePrompt.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "openfl/Stage.h"
#include "openfl/display/BitmapData.h"
#include "openfl/display/OverlayRenderer.h"
#include "platform/Platform.h"
#include "platform/Runtime.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

namespace {

// Timing runs of the real binary set ASHENMOOR_TRACE_FRAMES: the first frame
// presented of each new state gets a trace line with the monotonic clock's
// time, to set beside the moment a key went down.
void traceFirstFrameOfState() {
    static const bool wanted = std::getenv("ASHENMOOR_TRACE_FRAMES") != nullptr;
    if (!wanted) return;
    static const FlxState* lastPresented = nullptr;
    const FlxState* state = FlxG::state.get();
    if (state == lastPresented) return;
    lastPresented = state;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    char line[96];
    std::snprintf(line, sizeof line, "first frame of a new state presented at %.1f ms", ms);
    Log::engine(line);
}

// A read-back image as a bitmap (null when there was nothing to read).
Ref<BitmapData> toBitmap(PixelImage image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    auto bitmap = makeRef<BitmapData>(image.width, image.height, true, 0);
    // A size bitmaps refuse leaves the refused (empty) bitmap as it is.
    if (bitmap->width() == image.width && bitmap->height() == image.height)
        bitmap->mutablePixels() = std::move(image.pixels);
    return bitmap;
}

// The layer of one camera: its rectangle in the game view, turned about its
// centre and moved by the shake.
std::array<DrawVertex, 4> layerQuad(const FlxCamera& camera) {
    const double halfW = camera.width * 0.5, halfH = camera.height * 0.5;
    const double cx = camera.x + halfW + camera.shakeOffsetX();
    const double cy = camera.y + halfH + camera.shakeOffsetY();
    const double radians = camera.angle * M_PI / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double corners[4][2] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::array<DrawVertex, 4> quad{};
    for (int i = 0; i < 4; ++i) {
        double dx = corners[i][0], dy = corners[i][1];
        quad[static_cast<std::size_t>(i)] = {static_cast<float>(cx + dx * cs - dy * sn),
                                             static_cast<float>(cy + dx * sn + dy * cs), uv[i][0], uv[i][1]};
    }
    return quad;
}

std::array<DrawVertex, 4> rectQuad(double x, double y, double w, double h) {
    float l = static_cast<float>(x), t = static_cast<float>(y);
    float r = static_cast<float>(x + w), b = static_cast<float>(y + h);
    return {DrawVertex{l, t, 0, 0}, DrawVertex{r, t, 1, 0}, DrawVertex{r, b, 1, 1}, DrawVertex{l, b, 0, 1}};
}

bool drawable(const Ref<FlxCamera>& camera) { return camera && camera->visible && camera->exists; }

// The file prompt's camera joins the end of the list while one frame is
// composed, so the prompt lies above every game camera.
class PromptLayer {
public:
    explicit PromptLayer(const Ref<FlxUIFilePrompt>& prompt) {
        if (!prompt || !prompt->isOpen() || !prompt->camera()) return;
        prompt->draw();
        camera_ = prompt->camera();
        FlxG::cameras->list.push_back(camera_);
    }
    ~PromptLayer() {
        if (!camera_) return;
        auto& list = FlxG::cameras->list;
        if (!list.empty() && list.back() == camera_) list.pop_back();
    }
    PromptLayer(const PromptLayer&) = delete;
    PromptLayer& operator=(const PromptLayer&) = delete;

private:
    Ref<FlxCamera> camera_;
};

// A camera that covers the game view exactly, unturned, opaque and still,
// can draw straight into it instead of into a layer of its own.
bool drawsDirectly(const FlxCamera& camera) {
    return camera.x == 0 && camera.y == 0 && camera.width == FlxG::width && camera.height == FlxG::height &&
           camera.angle == 0 && camera.alpha >= 1 && camera.shakeOffsetX() == 0 && camera.shakeOffsetY() == 0;
}

// A camera above the first adds to the frame exactly what its layer would
// when it has no backdrop of its own and draws only with normal blending
// (other blends would meet the layer's transparency, not the cameras below):
// it can then draw straight into the frame, without a layer and a blit.
bool drawsOverDirectly(const FlxCamera& camera) {
    if (!drawsDirectly(camera) || (camera.bgColor >> 24) != 0) return false;
    for (const DrawItem& item : camera.drawList())
        if (item.blend != BlendMode::NORMAL) return false;
    return true;
}

// The camera's background over the game view's black.
std::uint32_t overBlack(std::uint32_t argb) {
    std::uint32_t a = argb >> 24, out = 0xFF000000;
    for (int shift : {16, 8, 0}) out |= ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

// Every camera into target (null: the window's own buffer) of the game's
// size: cameras with a layer of their own are drawn into it first.
void composeGameView(Renderer& renderer, RenderTarget* target) {
    const auto& list = FlxG::cameras->list;
    std::size_t first = 0;
    while (first < list.size() && !drawable(list[first])) ++first;
    const bool firstDirect = first < list.size() && drawsDirectly(*list[first]);
    auto direct = [&](std::size_t i) {
        return i == first ? firstDirect : drawsOverDirectly(*list[i]);
    };
    // Layers of their own first (a target switch ends any batch).
    for (std::size_t i = first; i < list.size(); ++i) {
        const Ref<FlxCamera>& camera = list[i];
        if (!drawable(camera) || direct(i)) continue;
        RenderTarget& layer = camera->renderTarget();
        layer.ensure(camera->width, camera->height);
        renderer.begin(&layer, camera->width, camera->height, camera->bgColor);
        renderer.drawList(camera->drawList());
        renderer.flush();
    }
    if (target) target->ensure(FlxG::width, FlxG::height);
    renderer.begin(target, FlxG::width, FlxG::height, firstDirect ? overBlack(list[first]->bgColor) : 0xFF000000);
    for (std::size_t i = first; i < list.size(); ++i) {
        const Ref<FlxCamera>& camera = list[i];
        if (!drawable(camera)) continue;
        if (direct(i)) {
            renderer.drawList(camera->drawList());
            continue;
        }
        if (!(camera->alpha > 0)) continue;
        RenderTarget& layer = camera->renderTarget();
        bool smooth = camera->antialiasing || camera->angle != 0 || camera->shakeOffsetX() != 0 ||
                      camera->shakeOffsetY() != 0;
        renderer.drawTexture(layer.texture(), layer.width(), layer.height(), true, layerQuad(*camera),
                             static_cast<float>(std::min(1.0, camera->alpha)), BlendMode::NORMAL, smooth);
    }
}

// The display list above the game, in stage pixels.
void drawOverlay(Renderer& renderer, OverlayRenderer& overlay, const Ref<Sprite>& belowMouse) {
    overlay.draw(renderer, belowMouse);
    if (Lib::current) overlay.draw(renderer, Lib::current);
    renderer.flush();
}

}  // namespace

bool FlxGame::viewFillsWindow() const {
    return viewScale_ == 1 && viewX_ == 0 && viewY_ == 0 && Runtime::hasPlatform() &&
           Runtime::platform().windowWidth() == FlxG::width && Runtime::platform().windowHeight() == FlxG::height;
}

// The window of a frame into target (null: the window's own buffer): the game
// view letterboxed and scaled in one draw, then the overlay.
void FlxGame::drawWindow(Renderer& renderer, RenderTarget* target, int windowW, int windowH) const {
    RenderTarget& view = renderer.gameViewTarget();
    composeGameView(renderer, &view);
    if (target) target->ensure(windowW, windowH);
    renderer.begin(target, windowW, windowH, 0xFF000000);
    renderer.drawTexture(view.texture(), view.width(), view.height(), true,
                         rectQuad(viewX_, viewY_, FlxG::width * viewScale_, FlxG::height * viewScale_), 1,
                         BlendMode::NORMAL, viewScale_ != 1);
    drawOverlay(renderer, overlay_, belowMouse_);
}

// The frame: the cameras straight into the window when the view fills it
// unscaled; otherwise the game view, scaled into the window in one draw.
// The overlay display list goes on top, in stage pixels.
void FlxGame::drawFrame() {
    if (!Runtime::hasPlatform()) return;
    Platform& platform = Runtime::platform();
    FlxCamera::beginFrame();
    if (Ref<FlxState> state = FlxG::state) state->draw();
    PromptLayer promptLayer(prompt_);
    for (const Ref<FlxCamera>& camera : FlxG::cameras->list)
        if (camera && camera->visible && camera->exists) camera->drawFX();

    Renderer* renderer = platform.hasGL() ? Renderer::get() : nullptr;
    if (!renderer) {
        belowMouse_->render();
        if (Lib::current) Lib::current->render();
        platform.present();
        traceFirstFrameOfState();
        return;
    }
    renderer->resetStats();
    const int windowW = std::max(1, platform.windowWidth()), windowH = std::max(1, platform.windowHeight());
    if (viewFillsWindow()) {
        composeGameView(*renderer, nullptr);
        drawOverlay(*renderer, overlay_, belowMouse_);
    } else {
        drawWindow(*renderer, nullptr, windowW, windowH);
    }
    platform.present();
    traceFirstFrameOfState();
}

void FlxGame::redrawFrame() const {
    Renderer* renderer = Renderer::get();
    if (!renderer || !Runtime::hasPlatform()) return;
    renderer->resetStats();
    if (viewFillsWindow()) {
        composeGameView(*renderer, nullptr);
        drawOverlay(*renderer, overlay_, belowMouse_);
    } else {
        Platform& platform = Runtime::platform();
        drawWindow(*renderer, nullptr, std::max(1, platform.windowWidth()), std::max(1, platform.windowHeight()));
    }
}

// Captures draw the last frame's recorded lists again into targets that
// can be read back (the window's own buffer cannot be, after presenting).
Ref<BitmapData> FlxGame::captureFrame() const {
    Renderer* renderer = Renderer::get();
    if (!renderer) return nullptr;
    composeGameView(*renderer, &renderer->gameViewTarget());
    renderer->flush();
    return toBitmap(renderer->gameViewTarget().readBack());
}

Ref<BitmapData> FlxGame::captureWindow() const {
    Renderer* renderer = Renderer::get();
    if (!renderer || !Runtime::hasPlatform()) return nullptr;
    const int windowW = std::max(1, Runtime::platform().windowWidth());
    const int windowH = std::max(1, Runtime::platform().windowHeight());
    drawWindow(*renderer, &renderer->windowTarget(), windowW, windowH);
    return toBitmap(renderer->windowTarget().readBack());
}
