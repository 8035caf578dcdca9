#pragma once
// Reading frames the real renderer drew: the captured game view (kept as a
// PNG when the test's folder variable is set), the mean brightness of a
// box, and how many pixels of a box an object draws (the frame with it
// against the frame without it).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "openfl/display/BitmapData.h"
#include "test/TestDriver.h"

namespace frame_checks {

// The last frame's game view; saved as <name>.png into the folder the
// environment variable pngDirVariable names, when it is set.
inline Ref<BitmapData> capture(const char* pngDirVariable, const std::string& name) {
    Ref<BitmapData> image = FlxG::game ? FlxG::game->captureFrame() : nullptr;
    if (const char* dir = std::getenv(pngDirVariable); image && dir) image->savePNG(std::string(dir) + "/" + name + ".png");
    return image;
}

// Mean brightness of the box, 0 (black) to 1 (white).
inline double brightness(const BitmapData& image, int x0, int y0, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint32_t p = image.getPixel32(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 765.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels of the box (clipped to the frames) that differ between a and b.
inline int changedPixels(const BitmapData& a, const BitmapData& b, double x0, double y0, double w, double h) {
    const int width = std::min(a.width(), b.width()), height = std::min(a.height(), b.height());
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height, static_cast<int>(y0 + h)); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(width, static_cast<int>(x0 + w)); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++changed;
    return changed;
}

// Pixels of the box that change when show(false) hides something: a frame
// drawn without it, then one drawn with it again.
inline int drawnBy(TestDriver& driver, const std::function<void(bool)>& show, double x0, double y0, double w,
                   double h) {
    show(false);
    driver.step();
    Ref<BitmapData> without = FlxG::game->captureFrame();
    show(true);
    driver.step();
    Ref<BitmapData> with = FlxG::game->captureFrame();
    return without && with ? changedPixels(*with, *without, x0, y0, w, h) : 0;
}
inline int drawnBy(TestDriver& driver, const Ref<FlxBasic>& object, double x0, double y0, double w, double h) {
    return drawnBy(driver, [&object](bool shown) { object->visible = shown; }, x0, y0, w, h);
}

}  // namespace frame_checks
