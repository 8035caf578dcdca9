#include "flixel/system/ui/FlxSoundTray.h"

#include <algorithm>
#include <cmath>

#include "openfl/Stage.h"
#include "render/DrawItem.h"
#include "render/Renderer.h"

namespace {

constexpr float TRAY_WIDTH = 80;
constexpr float TRAY_HEIGHT = 30;
constexpr float BAR_WIDTH = 4;
constexpr float BAR_GAP = 2;

DrawItem fill(float left, float top, float width, float height, float grey, float alpha) {
    DrawItem item;
    item.quad = {DrawVertex{left, top, 0, 0}, DrawVertex{left + width, top, 1, 0},
                 DrawVertex{left + width, top + height, 1, 1}, DrawVertex{left, top + height, 0, 1}};
    item.red = item.green = item.blue = grey;
    item.alpha = alpha;
    return item;
}

}  // namespace

void FlxSoundTray::show(double volume, bool muted) {
    litBars = muted ? 0 : std::clamp(static_cast<int>(std::lround(volume * BAR_COUNT)), 0, BAR_COUNT);
    visible = true;
    timer_ = SHOW_SECONDS;
    changed_ = true;
}

bool FlxSoundTray::update(double elapsed) {
    if (!active || !visible) return false;
    timer_ -= elapsed;
    if (timer_ > 1e-9) return false;
    timer_ = 0;
    visible = false;
    bool hidAfterChange = changed_;
    changed_ = false;
    return hidAfterChange;
}

void FlxSoundTray::render() {
    Renderer* renderer = Renderer::get();
    if (!visible || !renderer) return;
    float stageWidth = Lib::stage ? static_cast<float>(Lib::stage->stageWidth) : TRAY_WIDTH;
    float left = std::floor((stageWidth - TRAY_WIDTH) / 2);
    renderer->draw(fill(left, 0, TRAY_WIDTH, TRAY_HEIGHT, 0, 0.5f));
    // Ten bars rising left to right along the bottom; the lit ones are opaque.
    float barsWidth = BAR_COUNT * BAR_WIDTH + (BAR_COUNT - 1) * BAR_GAP;
    float x = left + (TRAY_WIDTH - barsWidth) / 2;
    const float bottom = TRAY_HEIGHT - 6;
    for (int i = 0; i < BAR_COUNT; ++i) {
        float height = 2.0f * static_cast<float>(i + 1);
        renderer->draw(fill(x, bottom - height, BAR_WIDTH, height, 1, i < litBars ? 1.0f : 0.5f));
        x += BAR_WIDTH + BAR_GAP;
    }
}
