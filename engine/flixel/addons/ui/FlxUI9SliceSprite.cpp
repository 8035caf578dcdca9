/*
 * Builds a nine-part box by working out each axis on its own: mapAxis turns output columns and
 * rows into source positions, and render copies one source pixel per output pixel through the two
 * tables. The sprite keeps its source image and grid, so a resize cuts from the original again and
 * not from the last box. Without a usable source, rebuild shows a flat face instead.
 */
#include "flixel/addons/ui/FlxUI9SliceSprite.h"

#include <algorithm>
#include <cmath>

#include "core/Trace.h"
#include "flixel/addons/ui/FlxUIAssets.h"
#include "openfl/display/BitmapData.h"

namespace {

// The negated test also sends NaN to 1. The upper limit is applied while the value is still a
// double, since casting one outside int's range is undefined.
int boundedSide(double side) {
    if (!(side >= 1)) return 1;
    return static_cast<int>(std::min(std::floor(side), static_cast<double>(BitmapData::maxSide())));
}

// Maps each destination column (or row) of one axis to a source column.
// The source splits at a < b inside [0, n); the destination keeps the two
// ends at their size (shrunk in proportion when they do not fit).
void mapAxis(int n, int a, int b, int out, bool tile, std::vector<int>& map) {
    map.resize(static_cast<std::size_t>(out));
    int head = a, tailStart = b, tail = n - b;
    int outHead = head, outTail = tail;
    // Ends of 5 and 5 in an output of 6 become 3 and 3, with no middle. The tail takes what the
    // head leaves, so rounding can neither open a gap nor overrun the output.
    if (head + tail > out) {
        outHead = head + tail > 0 ? head * out / (head + tail) : 0;
        outTail = out - outHead;
    }
    const int middle = tailStart - head;
    const int outMiddle = out - outHead - outTail;
    for (int d = 0; d < out; ++d) {
        int s;
        if (d < outHead) {
            s = outHead == head ? d : d * head / std::max(1, outHead);
        } else if (d >= out - outTail) {
            int k = d - (out - outTail);
            // An end that kept its size is copied one to one; a shrunk one is sampled in
            // proportion.
            s = tailStart + (outTail == tail ? k : k * tail / std::max(1, outTail));
        } else if (middle <= 0) {
            // An empty middle has nothing to stretch or tile, so the column at the split is
            // repeated; this also keeps the modulo below from dividing by zero.
            s = std::min(head, n - 1);
        } else {
            // Example: n 16, a 5, b 11 and out 30 spread 6 source columns over 20. Column 15 has k
            // = 10 and reads 5 + 10 × 6 / 20 = 8 when stretched, or 5 + 10 % 6 = 9 when tiled.
            int k = d - outHead;
            s = head + (tile ? k % middle : static_cast<int>(static_cast<long long>(k) * middle / outMiddle));
        }
        map[static_cast<std::size_t>(d)] = std::clamp(s, 0, n - 1);
    }
}

}  // namespace

FlxUI9SliceSprite::FlxUI9SliceSprite(double x, double y, const std::string& graphicId, const Rectangle& rect,
                                     const std::vector<int>& slice9, bool tile, bool smooth)
    : FlxUI9SliceSprite(x, y, FlxUIAssets::bitmap(graphicId), rect, slice9, tile, smooth) {
    sourceName_ = graphicId;
}

FlxUI9SliceSprite::FlxUI9SliceSprite(double x, double y, const Ref<BitmapData>& source, const Rectangle& rect,
                                     const std::vector<int>& slice9, bool tile, bool smooth)
    : FlxSprite(x, y), tile(tile), smooth(smooth), source_(source), slice9_(slice9) {
    // Only the size of rect is used; its position plays no part.
    rebuild(rect.width, rect.height);
}

void FlxUI9SliceSprite::resize(double width, double height) { rebuild(width, height); }

void FlxUI9SliceSprite::rebuild(double w, double h) {
    Ref<BitmapData> box;
    if (source_ && source_->width() > 0 && source_->height() > 0)
        box = render(*source_, source_->rect(), w, h, slice9_, tile, sourceName_, !built_);
    else
        box = FlxUIAssets::flatFace(boundedSide(w), boundedSide(h), 1, 0xFFE0E0E8, 0xFF404048);
    loadGraphic(box);
    updateHitbox();
    built_ = true;
}

Ref<BitmapData> FlxUI9SliceSprite::render(const BitmapData& source, const Rectangle& area, double width,
                                          double height, const std::vector<int>& slice9, bool tile,
                                          const std::string& what, bool traceClamp) {
    const int outW = boundedSide(width), outH = boundedSide(height);
    auto out = makeRef<BitmapData>(outW, outH, true, 0);
    // The area is forced inside the image and keeps at least one pixel: x 10 and width 20 in an
    // image 16 wide leave 6 columns from column 10.
    const int ax = std::clamp(static_cast<int>(area.x), 0, std::max(0, source.width() - 1));
    const int ay = std::clamp(static_cast<int>(area.y), 0, std::max(0, source.height() - 1));
    const int sw = std::clamp(static_cast<int>(area.width), 1, std::max(1, source.width() - ax));
    const int sh = std::clamp(static_cast<int>(area.height), 1, std::max(1, source.height() - ay));
    // No grid: thirds.
    int x1 = sw / 3, y1 = sh / 3, x2 = sw - sw / 3, y2 = sh - sh / 3;
    if (slice9.size() >= 4) {
        // Grid positions count from the area's corner, not the image's. The second cut is clamped
        // from the first one upwards, which gives mapAxis the a <= b it relies on.
        x1 = std::clamp(slice9[0], 0, sw);
        y1 = std::clamp(slice9[1], 0, sh);
        x2 = std::clamp(slice9[2], x1, sw);
        y2 = std::clamp(slice9[3], y1, sh);
        const bool clamped = x1 != slice9[0] || y1 != slice9[1] || x2 != slice9[2] || y2 != slice9[3];
        if (clamped && traceClamp)
            Log::engine("9-slice grid outside its image, clamped to it: " + (what.empty() ? "(bitmap)" : what));
    }
    std::vector<int> columns, rows;
    mapAxis(sw, x1, x2, outW, tile, columns);
    mapAxis(sh, y1, y2, outH, tile, rows);
    const std::vector<std::uint32_t>& from = source.pixels();
    std::vector<std::uint32_t>& to = out->mutablePixels();
    for (int y = 0; y < outH; ++y) {
        // The tables are relative to the area, so ay and ax are added to reach the image's own
        // rows and columns.
        const std::size_t row = static_cast<std::size_t>(ay + rows[static_cast<std::size_t>(y)]) *
                                static_cast<std::size_t>(source.width());
        for (int x = 0; x < outW; ++x)
            to[static_cast<std::size_t>(y) * static_cast<std::size_t>(outW) + static_cast<std::size_t>(x)] =
                from[row + static_cast<std::size_t>(ax + columns[static_cast<std::size_t>(x)])];
    }
    return out;
}
