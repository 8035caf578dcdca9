// An RGBA image with anti-aliased shape drawing. Shapes are described by
// signed distance (negative inside), which gives smooth edges and outlines of
// any width from the same description.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB, fully opaque.
Color rgb(uint32_t hex);
// 0xRRGGBB with alpha 0-255.
Color rgba(uint32_t hex, uint8_t alpha);
Color mix(Color a, Color b, float t);
Color darker(Color c, float amount);
Color lighter(Color c, float amount);
Color withAlpha(Color c, uint8_t alpha);

struct Vec2 {
    float x = 0, y = 0;
};

Vec2 rotate(Vec2 point, Vec2 centre, float radians);

// A signed distance field: distance in pixels from (x, y) to the shape's edge.
using Distance = std::function<float(float x, float y)>;

struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    Bounds grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

struct Shape {
    Distance distance;
    Bounds bounds;
};

Shape circleShape(float cx, float cy, float r);
Shape ellipseShape(float cx, float cy, float rx, float ry);
Shape roundRectShape(float x, float y, float w, float h, float radius);
Shape capsuleShape(Vec2 a, Vec2 b, float radius);
Shape polygonShape(std::vector<Vec2> points);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Color fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    Color at(int x, int y) const;
    void put(int x, int y, Color c);
    // Source-over blend of c scaled by coverage (0..1).
    void blend(int x, int y, Color c, float coverage = 1.f);

    void fill(Color c);
    void fillRect(int x, int y, int w, int h, Color c);
    void gradient(int x, int y, int w, int h, Color top, Color bottom);

    // Fills a shape; with outline > 0 an outline band of that width is drawn
    // around it first in outlineColor.
    void draw(const Shape& shape, Color fill, float outline = 0, Color outlineColor = {});

    void circle(float cx, float cy, float r, Color fill, float outline = 0, Color line = {});
    void ellipse(float cx, float cy, float rx, float ry, Color fill, float outline = 0, Color line = {});
    void roundRect(float x, float y, float w, float h, float radius, Color fill, float outline = 0,
                   Color line = {});
    void capsule(Vec2 a, Vec2 b, float radius, Color fill, float outline = 0, Color line = {});
    void polygon(const std::vector<Vec2>& points, Color fill, float outline = 0, Color line = {});

    // Draws src with its top-left at (x, y), alpha-blended, optionally faded.
    void blit(const Canvas& src, int x, int y, float opacity = 1.f);
    // Multiplies every pixel's colour (a tint) keeping alpha.
    void multiply(Color c);
    // Adds hash noise of the given strength to opaque pixels (texture).
    void grain(uint32_t seed, int strength);

    Canvas flippedX() const;
    Canvas scaledNearest(int factor) const;
    Canvas scaledSmooth(int newWidth, int newHeight) const;
    Canvas cropped(int x, int y, int w, int h) const;
    // Smallest rectangle holding every pixel with alpha > 0 (x, y, w, h);
    // an empty image answers {0, 0, 1, 1}.
    void opaqueBounds(int& x, int& y, int& w, int& h) const;

    // PNG bytes (RGBA, fixed settings, so the same image gives the same bytes).
    std::string encodePng() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Deterministic hash noise and a small seeded generator.
uint32_t hash32(uint32_t x);
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (!state_) state_ = 1;
    }
    uint32_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform integer in [low, high].
    int range(int low, int high);
    bool chance(float p) { return unit() < p; }

private:
    uint32_t state_;
};

uint32_t hashString(const std::string& text);

// Sets the PNG encoder's fixed settings; call once before any encodePng.
void configurePngEncoder();

}  // namespace contentgen
