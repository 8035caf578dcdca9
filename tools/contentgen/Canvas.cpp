/*
 * Draws anti-aliased shapes into an RGBA byte image, transforms such images and packs them as PNG,
 * with a small hash and random generator beside it. A shape is a distance function plus bounds;
 * draw samples the distance at pixel centres, turns it into coverage and hands that to blend.
 * Pixels lie row by row from the top, four bytes each, with colour not multiplied by alpha, and
 * code that averages or blends has to weight by alpha itself. at, put and blend check their
 * coordinates, so callers may run over the edges.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// sqrt(x² + y²) without hypot's overflow care, which these sizes never need.
inline float length2d(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

#include <zlib.h>

namespace contentgen {

// The casts keep the low 8 bits of each shift: 0xA5004D gives 165, 0, 77. Bits above the lowest 24
// are ignored.
Color rgb(uint32_t hex) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex), 255};
}

Color rgba(uint32_t hex, uint8_t alpha) {
    Color c = rgb(hex);
    c.a = alpha;
    return c;
}

// t must stay within 0..1, because the result is cast to a byte without clamping. From 100 to 200
// at t = 0.25 each channel gives 125.
Color mix(Color a, Color b, float t) {
    auto lerp = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// The target takes c's own alpha, so mixing changes the colour and leaves the transparency alone.
Color darker(Color c, float amount) { return mix(c, Color{0, 0, 0, c.a}, amount); }
Color lighter(Color c, float amount) { return mix(c, Color{255, 255, 255, c.a}, amount); }
Color withAlpha(Color c, uint8_t alpha) {
    c.a = alpha;
    return c;
}

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) about the origin by a
// quarter turn lands on (0, 1), below it.
Vec2 rotate(Vec2 p, Vec2 c, float radians) {
    float s = std::sin(radians), k = std::cos(radians);
    float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * k - dy * s, c.y + dx * s + dy * k};
}

Shape circleShape(float cx, float cy, float r) {
    // Captures by value, here and in the other shapes, so a Shape stays usable after the function
    // returns.
    return {[=](float x, float y) { return length2d(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

Shape ellipseShape(float cx, float cy, float rx, float ry) {
    // Radii are divisors below, so a flat ellipse is widened to half a pixel instead of dividing
    // by zero.
    rx = std::max(rx, 0.5f);
    ry = std::max(ry, 0.5f);
    // Scaled-circle approximation: exact enough for drawing at these sizes.
    return {[=](float x, float y) {
                float nx = (x - cx) / rx, ny = (y - cy) / ry;
                float k = length2d(nx, ny);
                // k is 1 on the edge, and dividing by the gradient turns it into rough pixels.
                // With rx = 10 and ry = 5, a point 12 right of the centre has k = 1.2 and grad =
                // 0.12, giving 0.2 * 1.2 / 0.12 = 2.
                float grad = length2d(nx / rx, ny / ry);
                // The gradient vanishes at the centre, where the nearest edge is the smaller
                // radius away.
                if (grad < 1e-6f) return -std::min(rx, ry);
                return (k - 1.f) * k / grad;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape roundRectShape(float x, float y, float w, float h, float radius) {
    float hw = w / 2, hh = h / 2, cx = x + hw, cy = y + hh;
    // A corner cannot be rounder than half the shorter side: a 20 by 10 box asked for 16 gets 5.
    radius = std::min({radius, hw, hh});
    return {[=](float px, float py) {
                // Folds all four corners into one by symmetry; qx and qy are then measured from
                // the centre of the corner's arc.
                float qx = std::fabs(px - cx) - hw + radius;
                float qy = std::fabs(py - cy) - hh + radius;
                float outside = length2d(std::max(qx, 0.f), std::max(qy, 0.f));
                // The first term counts beyond the straight sides, the second inside them. At the
                // centre of a 20 by 10 box with radius 2, qx = -8 and qy = -3, so the result is 0
                // - 3 - 2 = -5, the distance to the nearest side.
                return outside + std::min(std::max(qx, qy), 0.f) - radius;
            },
            {x, y, x + w, y + h}};
}

Shape capsuleShape(Vec2 a, Vec2 b, float radius) {
    return {[=](float px, float py) {
                float bax = b.x - a.x, bay = b.y - a.y;
                float pax = px - a.x, pay = py - a.y;
                float len2 = bax * bax + bay * bay;
                // h is the position of the nearest point along the segment, held between its ends.
                // When a and b coincide it is 0 and the capsule becomes a circle.
                float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.f, 1.f) : 0.f;
                return length2d(pax - bax * h, pay - bay * h) - radius;
            },
            {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
             std::max(a.y, b.y) + radius}};
}

Shape polygonShape(std::vector<Vec2> points) {
    // Starts inside out, so the first point sets all four sides.
    Bounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return {[points = std::move(points)](float px, float py) {
                float best = 1e18f;
                bool inside = false;
                size_t n = points.size();
                // j trails i by one and starts at the last point, which closes the outline without
                // repeating the first point.
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    Vec2 a = points[j], b = points[i];
                    float ex = b.x - a.x, ey = b.y - a.y;
                    float wx = px - a.x, wy = py - a.y;
                    float len2 = ex * ex + ey * ey;
                    float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
                    float dx = wx - ex * h, dy = wy - ey * h;
                    // Squared distances are enough for comparing, so one square root after the
                    // loop will do.
                    best = std::min(best, dx * dx + dy * dy);
                    // Casts a ray to the right and flips at each edge crossed. Comparing with > on
                    // both ends counts a shared corner once and skips level edges, so b.y - a.y is
                    // never 0 here. Areas the outline covers twice come out as outside.
                    if (((a.y > py) != (b.y > py)) && (px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)) {
                        inside = !inside;
                    }
                }
                float d = std::sqrt(best);
                return inside ? -d : d;
            },
            bounds};
}

// Negative sizes become 0. pixels_ is sized from width_ and height_, so those must stay declared
// before it. The buffer starts zeroed, so a fill with alpha 0 needs no work.
Canvas::Canvas(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    if (fill.a) this->fill(fill);
}

Color Canvas::at(int x, int y) const {
    // Outside reads as transparent black, which cropped relies on when its rectangle leaves the
    // image.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Overwrites all four channels, alpha included, unlike blend; this is how a pixel can be made
// transparent again.
void Canvas::put(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    // An opaque, fully covered pixel hides what was there, so the arithmetic can be skipped.
    if (c.a == 255 && coverage >= 1.f) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
        return;
    }
    float sa = c.a / 255.f * std::clamp(coverage, 0.f, 1.f);
    if (sa <= 0) return;
    float da = p[3] / 255.f;
    // oa is the combined opacity. Colours are stored unweighted, so each weighted sum is divided
    // by it. Opaque red at coverage 0.5 over opaque black gives red 128, alpha 255; over an empty
    // pixel it stays red 255 with alpha 128.
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    float inverse = 1.f / oa;
    auto channel = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>((s * sa + d * da * (1 - sa)) * inverse + 0.5f);
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
}

// Uses put, so filling with a translucent colour replaces the old content instead of tinting it.
void Canvas::fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) put(x, y, c);
}

void Canvas::fillRect(int x, int y, int w, int h, Color c) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) blend(xx, yy, c);
}

void Canvas::gradient(int x, int y, int w, int h, Color top, Color bottom) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy) {
        // Measured from the unclipped y, so a gradient partly off the canvas keeps its slope.
        // Dividing by h - 1 makes the last row exactly bottom, and a single row avoids dividing by
        // zero.
        Color c = mix(top, bottom, h > 1 ? static_cast<float>(yy - y) / (h - 1) : 0.f);
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) blend(xx, yy, c);
    }
}

void Canvas::draw(const Shape& shape, Color fill, float outline, Color outlineColor) {
    // Room for the outline plus two pixels for the soft edge, which reaches past the shape's own
    // bounds.
    Bounds b = shape.bounds.grown(outline + 2);
    int x0 = std::max(0, static_cast<int>(std::floor(b.left)));
    int y0 = std::max(0, static_cast<int>(std::floor(b.top)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(b.right)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(b.bottom)));
    auto shadePixel = [&](int x, int y) {
        float d = shape.distance(x + 0.5f, y + 0.5f);
        if (outline > 0) {
            // Coverage falls from 1 to 0 over one pixel centred on the edge: d = -0.5 gives 1, d =
            // 0 gives 0.5, d = 0.5 gives 0. Subtracting outline moves that edge outwards.
            float outer = std::clamp(0.5f - (d - outline), 0.f, 1.f);
            float inner = std::clamp(0.5f - d, 0.f, 1.f);
            // The outline goes under the whole shape, not just around it, so no gap shows where
            // the two soft edges meet. A translucent fill therefore lets the outline colour
            // through.
            if (outer > 0) blend(x, y, outlineColor, outer);
            if (inner > 0) blend(x, y, fill, inner);
        } else {
            float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage > 0) blend(x, y, fill, coverage);
        }
    };
    // Blocks far from the edge are all inside or all outside: one distance
    // sample decides the whole block. The margin covers the approximate
    // distances of ellipses.
    const int block = 8;
    const float reach = block * 0.71f * 1.5f + outline + 2;
    for (int by = y0; by <= y1; by += block) {
        for (int bx = x0; bx <= x1; bx += block) {
            // The last blocks in a row or column are cut off at the bounds.
            int ex = std::min(bx + block - 1, x1), ey = std::min(by + block - 1, y1);
            float d = shape.distance((bx + ex + 1) * 0.5f, (by + ey + 1) * 0.5f);
            if (d > reach) continue;
            if (d < -reach) {
                // Deep inside: full coverage of both layers, as the edge pixels get.
                for (int y = by; y <= ey; ++y)
                    for (int x = bx; x <= ex; ++x) {
                        if (outline > 0) blend(x, y, outlineColor);
                        blend(x, y, fill);
                    }
                continue;
            }
            for (int y = by; y <= ey; ++y)
                for (int x = bx; x <= ex; ++x) shadePixel(x, y);
        }
    }
}

void Canvas::circle(float cx, float cy, float r, Color fill, float outline, Color line) {
    draw(circleShape(cx, cy, r), fill, outline, line);
}
void Canvas::ellipse(float cx, float cy, float rx, float ry, Color fill, float outline, Color line) {
    draw(ellipseShape(cx, cy, rx, ry), fill, outline, line);
}
void Canvas::roundRect(float x, float y, float w, float h, float radius, Color fill, float outline, Color line) {
    draw(roundRectShape(x, y, w, h, radius), fill, outline, line);
}
void Canvas::capsule(Vec2 a, Vec2 b, float radius, Color fill, float outline, Color line) {
    draw(capsuleShape(a, b, radius), fill, outline, line);
}
void Canvas::polygon(const std::vector<Vec2>& points, Color fill, float outline, Color line) {
    // Fewer than three points enclose no area, so nothing is drawn, not even an outline.
    if (points.size() < 3) return;
    draw(polygonShape(points), fill, outline, line);
}

void Canvas::blit(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height_; ++sy) {
        int dy = y + sy;
        // Skips rows off the canvas early; columns off the canvas are rejected by blend.
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            Color c = src.at(sx, sy);
            if (c.a) blend(x + sx, dy, c, opacity);
        }
    }
}

// 255 leaves a channel as it is and lower values darken it: 200 times 128 gives 100. The alpha of
// c is not used.
void Canvas::multiply(Color c) {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = static_cast<uint8_t>(pixels_[i] * c.r / 255);
        pixels_[i + 1] = static_cast<uint8_t>(pixels_[i + 1] * c.g / 255);
        pixels_[i + 2] = static_cast<uint8_t>(pixels_[i + 2] * c.b / 255);
    }
}

void Canvas::grain(uint32_t seed, int strength) {
    if (strength <= 0) return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
            if (!p[3]) continue;
            // Noise depends on seed and position alone, so the same image and seed repeat exactly.
            // Strength 4 takes the hash modulo 9 and subtracts 4, giving -4..4. One n serves all
            // three channels, so the grain changes brightness more than hue.
            int n = static_cast<int>(hash32(seed ^ hash32(static_cast<uint32_t>(y * 65536 + x))) % (2 * strength + 1)) -
                    strength;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(p[k] + n, 0, 255));
        }
    }
}

Canvas Canvas::flippedX() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.put(width_ - 1 - x, y, at(x, y));
    return out;
}

Canvas Canvas::scaledNearest(int factor) const {
    factor = std::max(factor, 1);
    Canvas out(width_ * factor, height_ * factor);
    // Integer division maps each run of factor pixels to one source pixel: with factor 3, columns
    // 0 to 2 read column 0.
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.put(x, y, at(x / factor, y / factor));
    return out;
}

Canvas Canvas::scaledSmooth(int newWidth, int newHeight) const {
    Canvas out(newWidth, newHeight);
    if (empty() || out.empty()) return out;
    // Box filter over the source area each target pixel covers.
    float sx = static_cast<float>(width_) / newWidth, sy = static_cast<float>(height_) / newHeight;
    for (int y = 0; y < newHeight; ++y) {
        // The range holds at least one row, so enlarging still finds a source pixel. Shrinking 10
        // rows to 4 makes sy 2.5, and target row 1 averages source rows 2 to 4.
        int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < newWidth; ++x) {
            int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            float acc[4] = {0, 0, 0, 0};
            int count = 0;
            for (int yy = y0; yy < std::min(y1, height_); ++yy)
                for (int xx = x0; xx < std::min(x1, width_); ++xx) {
                    Color c = at(xx, yy);
                    // Weighting colour by alpha keeps the hidden colour of transparent pixels from
                    // bleeding into the edges.
                    float a = c.a / 255.f;
                    acc[0] += c.r * a;
                    acc[1] += c.g * a;
                    acc[2] += c.b * a;
                    acc[3] += a;
                    ++count;
                }
            // Leaves the target pixel transparent and avoids dividing by zero. Colour is divided
            // by total alpha but alpha by pixel count: one opaque white and one empty pixel give
            // white with alpha 127.
            if (!count || acc[3] <= 0) continue;
            out.put(x, y,
                    {static_cast<uint8_t>(acc[0] / acc[3]), static_cast<uint8_t>(acc[1] / acc[3]),
                     static_cast<uint8_t>(acc[2] / acc[3]), static_cast<uint8_t>(255 * acc[3] / count)});
        }
    }
    return out;
}

Canvas Canvas::cropped(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) out.put(xx, yy, at(x + xx, y + yy));
    return out;
}

void Canvas::opaqueBounds(int& x, int& y, int& w, int& h) const {
    // Starts inside out; right still being -1 after the scan means that no visible pixel was
    // found.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int yy = 0; yy < height_; ++yy)
        for (int xx = 0; xx < width_; ++xx)
            if (pixels_[(static_cast<size_t>(yy) * width_ + xx) * 4 + 3]) {
                left = std::min(left, xx);
                right = std::max(right, xx);
                top = std::min(top, yy);
                bottom = std::max(bottom, yy);
            }
    if (right < 0) {
        x = y = 0;
        w = h = 1;
        return;
    }
    x = left;
    y = top;
    w = right - left + 1;
    h = bottom - top + 1;
}

namespace {
void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data together, as PNG
// requires. type must have four characters.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}
}  // namespace

void configurePngEncoder() {}

std::string Canvas::encodePng() const {
    // PNG does not allow a width or height of 0, so an empty canvas is written as one transparent
    // pixel.
    if (empty()) return Canvas(1, 1).encodePng();
    // Rows filtered with "Sub" (each byte minus the pixel to its left), which
    // suits gradients and flat areas alike; deflate at a fast level.
    const size_t stride = static_cast<size_t>(width_) * 4 + 1;
    std::string raw(stride * height_, '\0');
    for (int y = 0; y < height_; ++y) {
        char* out = &raw[stride * y];
        // Each row starts with its filter number, 1 for Sub; that is the extra byte in stride.
        out[0] = 1;
        const uint8_t* row = &pixels_[static_cast<size_t>(y) * width_ * 4];
        for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<char>(row[i]);
        // The difference wraps modulo 256 and the reader adds it back the same way: 10 after 250
        // is stored as 16. The first pixel has no left neighbour and is stored as is.
        for (int i = 4; i < width_ * 4; ++i) out[1 + i] = static_cast<char>(static_cast<uint8_t>(row[i] - row[i - 4]));
    }
    // Allocates for the worst case; compress2 then sets packedSize to the real size and the string
    // is trimmed to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 4);
    packed.resize(packedSize);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width_));
    appendBigEndian(header, static_cast<uint32_t>(height_));
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", "");
    return out;
}

// Each step can be undone, so different inputs never share a result. Changing a constant or shift
// changes everything derived from it, such as grain.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The state must not be 0, since the shifts would then give 0 for good; the constructor takes care
// of that.
uint32_t Random::next() {
    // xorshift32: small, fast, and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216
// and never rounds up to 1.
float Random::unit() { return static_cast<float>(next() >> 8) / 16777216.f; }

int Random::range(int low, int high) {
    // Returns without drawing a number, so an empty or single-value range does not advance the
    // sequence.
    if (high <= low) return low;
    return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1));
}

// FNV-1a: xor the byte in first, then multiply. Reading bytes as unsigned keeps the result the
// same where char is signed.
uint32_t hashString(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace contentgen
