/*
 * Builds a linear gradient by painting a bitmap one row or column at a time, each strip in the
 * colour that colorAt gives for its place along the length. The sprite variant only wraps that
 * bitmap.
 */
#include "flixel/util/FlxGradient.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

unsigned int FlxGradient::colorAt(const std::vector<unsigned int>& colors, double t, bool interpolate) {
    if (colors.empty()) return 0;
    // Fewer than two colours must return early, since size() - 2 below would wrap around.
    if (colors.size() == 1) return colors[0];
    t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
    double position = t * static_cast<double>(colors.size() - 1);
    // Capped so that t = 1 still has a following stop. With three colours, t = 0.75 is position
    // 1.5: stop 1, blended halfway to stop 2.
    std::size_t stop = std::min(static_cast<std::size_t>(std::floor(position)), colors.size() - 2);
    double f = position - static_cast<double>(stop);
    // Picks the nearest stop, so the two end colours cover half as much as the inner ones.
    if (!interpolate) return colors[std::min(colors.size() - 1, static_cast<std::size_t>(std::lround(position)))];
    unsigned int a = colors[stop], b = colors[stop + 1], out = 0;
    for (int shift : {24, 16, 8, 0}) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<unsigned int>(std::lround(ca + (cb - ca) * f)) << shift;
    }
    return out;
}

Ref<BitmapData> FlxGradient::createGradientBitmapData(int width, int height, const std::vector<unsigned int>& colors,
                                                      int chunkSize, int rotation, bool interpolate) {
    auto bitmap = makeRef<BitmapData>(width, height, true, 0);
    // Brings negative angles into 0..359: -90 becomes 270. Angles other than the quarter turns are
    // drawn like 0.
    int r = ((rotation % 360) + 360) % 360;
    bool vertical = r == 90 || r == 270;
    bool reversed = r == 180 || r == 270;
    int length = vertical ? bitmap->height() : bitmap->width();
    int chunk = std::max(1, chunkSize);
    for (int i = 0; i < length; ++i) {
        int step = (i / chunk) * chunk;
        // Strips in a chunk share its first index: length 10 and chunk 4 give steps 0, 4 and 8, so
        // t ends at 8/9, short of the last colour. A length of 1 uses t = 0 to avoid dividing by
        // zero.
        double t = length > 1 ? static_cast<double>(step) / (length - 1) : 0;
        unsigned int color = colorAt(colors, reversed ? 1 - t : t, interpolate);
        if (vertical)
            bitmap->fillRect(Rectangle(0, i, bitmap->width(), 1), color);
        else
            bitmap->fillRect(Rectangle(i, 0, 1, bitmap->height()), color);
    }
    return bitmap;
}

Ref<FlxSprite> FlxGradient::createGradientFlxSprite(int width, int height, const std::vector<unsigned int>& colors,
                                                    int chunkSize, int rotation, bool interpolate) {
    auto sprite = makeRef<FlxSprite>();
    sprite->loadGraphic(createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate), false, 0,
                        0, true);
    return sprite;
}
