// BitmapData::draw: a display tree rasterised into the bitmap on the CPU, so
// baking works the same with or without a GL context.
#include <algorithm>
#include <cmath>

#include "openfl/DisplayObject.h"
#include "openfl/display/BitmapData.h"

namespace {

// Kept in doubles so that color offsets and blending can leave 0..255 and hold fractions until
// toByte rounds once at the end.
struct Rgba {
    double r, g, b, a;  // straight, 0..255
};

// A non-transparent bitmap reads as alpha 255 whatever its stored top byte says.
Rgba texel(const BitmapData& bitmap, int x, int y) {
    std::uint32_t p = bitmap.getPixel32(x, y);
    if (!bitmap.transparent()) p |= 0xFF000000;
    return {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF), double(p >> 24)};
}

// Bilinear read in premultiplied space, returned straight.
Rgba sampleSmooth(const BitmapData& bitmap, double u, double v) {
    // Texel centres lie at half units, so u = 2.5 falls wholly on texel 2, while u = 3.0 gives fx
    // = 2.5 and mixes texels 2 and 3 equally.
    double fx = u - 0.5, fy = v - 0.5;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    double r = 0, g = 0, b = 0, a = 0;
    const int maxX = bitmap.width() - 1, maxY = bitmap.height() - 1;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            double weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            // Clamping repeats the edge texels: u = 0.25 gives x0 = -1, and both columns read
            // texel 0.
            Rgba t = texel(bitmap, std::clamp(x0 + dx, 0, maxX), std::clamp(y0 + dy, 0, maxY));
            // Weighting by alpha keeps the hidden color of transparent texels from bleeding into
            // the edges.
            r += t.r * t.a * weight;
            g += t.g * t.a * weight;
            b += t.b * t.a * weight;
            a += t.a * weight;
        }
    if (a <= 0) return {0, 0, 0, 0};
    return {r / a, g / a, b / a, a};
}

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Walks the destination pixels and maps each one back through the inverse matrix, so scaling or
// rotation leaves no holes.
void drawNode(BitmapData& target, const DisplayNode& node, const Rectangle* clip, bool smoothing) {
    const BitmapData& source = *node.bitmap;
    const Rectangle src = node.source.isEmpty() ? source.rect() : node.source;
    Matrix inverse = node.world;
    inverse.invert();
    // Destination area covered by the node.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    // All four corners are needed because a rotation can make any of them the extreme. They start
    // at (0, 0): world maps coordinates local to the source rectangle, and its origin is only
    // added when sampling.
    for (Point c : {Point(0, 0), Point(src.width, 0), Point(src.width, src.height), Point(0, src.height)}) {
        Point p = node.world.transformPoint(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    Rectangle area(minX, minY, maxX - minX, maxY - minY);
    area = area.intersection(target.rect());
    if (clip) area = area.intersection(*clip);
    if (area.isEmpty()) return;
    // Rounded outwards, so partly covered pixels are visited too; the test of the pixel centre
    // below then decides, without any edge smoothing.
    const int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    const int x1 = static_cast<int>(std::ceil(area.right())), y1 = static_cast<int>(std::ceil(area.bottom()));
    const ColorTransform& ct = node.color;
    const bool smooth = smoothing || node.smoothing;
    std::vector<std::uint32_t>& out = target.mutablePixels();
    for (int y = std::max(0, y0); y < std::min(target.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(target.width(), x1); ++x) {
            Point local = inverse.transformPoint(Point(x + 0.5, y + 0.5));
            if (local.x < 0 || local.y < 0 || local.x >= src.width || local.y >= src.height) continue;
            double u = src.x + local.x, v = src.y + local.y;
            Rgba t = smooth ? sampleSmooth(source, u, v)
                            : texel(source, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            // Multipliers and offsets work on straight channels in 0..255; the results are clamped
            // only when they are blended.
            Rgba c{t.r * ct.redMultiplier + ct.redOffset, t.g * ct.greenMultiplier + ct.greenOffset,
                   t.b * ct.blueMultiplier + ct.blueOffset, t.a * ct.alphaMultiplier + ct.alphaOffset};
            double sa = std::clamp(c.a, 0.0, 255.0) / 255.0;
            if (sa <= 0) continue;
            std::uint32_t& d = out[static_cast<std::size_t>(y) * target.width() + x];
            double da = (d >> 24) / 255.0;
            // Source-over alpha. It is above 0 here since sa is, so mix can divide by it. Red at
            // sa = 0.5 over opaque blue gives oa = 1, with red and blue both 127.5, rounded to
            // 128.
            double oa = sa + da * (1 - sa);
            auto mix = [&](double sc, int shift) {
                double dc = (d >> shift) & 0xFF;
                return toByte((std::clamp(sc, 0.0, 255.0) * sa + dc * da * (1 - sa)) / oa);
            };
            // Built in full before d is assigned, because mix still reads the old destination
            // through the reference.
            std::uint32_t result = (std::uint32_t(toByte(oa * 255)) << 24) | (std::uint32_t(mix(c.r, 16)) << 16) |
                                   (std::uint32_t(mix(c.g, 8)) << 8) | mix(c.b, 0);
            d = target.transparent() ? result : (result | 0xFF000000);
        }
}

}  // namespace

void BitmapData::draw(const Ref<DisplayObject>& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blend, const Rectangle* clipRect, bool smoothing) {
    (void)blend;  // every mode draws as normal here
    if (!source || disposed_) return;
    std::vector<DisplayNode> nodes;
    Matrix base = matrix ? *matrix : Matrix();
    ColorTransform color = colorTransform ? *colorTransform : ColorTransform();
    // The source's own transform is not applied; its descendants' are.
    source->collectChildren(base, color, nodes);
    // Nodes are blended in the order collected, so later ones cover earlier ones.
    for (const DisplayNode& node : nodes)
        if (node.bitmap && !node.bitmap->disposed()) drawNode(*this, node, clipRect, smoothing);
    touch();
}
