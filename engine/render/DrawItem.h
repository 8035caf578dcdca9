#pragma once
// One recorded draw: what a sprite (or a fill) put into a camera this frame.
// Cameras keep these lists; the GL renderer draws them in order, and headless
// tests read them to check geometry without pixels.
#include <array>
#include <vector>

#include "core/Ref.h"
#include "render/BlendMode.h"
#include "render/DrawShader.h"
#include "render/DrawTexture.h"

struct DrawVertex {
    float x = 0;  // camera pixels
    float y = 0;
    float u = 0;  // texture coordinates, 0..1
    float v = 0;
};

// An area of a frame's source image, in its pixels.
struct DrawRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct DrawItem {
    // The object that drew this item (identity only, never dereferenced).
    const void* object = nullptr;
    // Null: a solid fill in the colour below.
    Ref<DrawTexture> bitmap;
    // Corners in camera pixels: top-left, top-right, bottom-right, bottom-left
    // of the (clipped) frame image before flipping.
    std::array<DrawVertex, 4> quad{};
    // When not empty: a triangle list drawn instead of the quad.
    std::vector<DrawVertex> triangles;
    // Colour multiplier (0..1) and offsets (-255..255).
    float red = 1, green = 1, blue = 1, alpha = 1;
    float redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    BlendMode blend = BlendMode::NORMAL;
    Ref<DrawShader> shader;
    bool smoothing = false;
    bool hasClip = false;
    DrawRect clip;  // frame-source pixels

    bool hasColorTransform() const {
        return red != 1 || green != 1 || blue != 1 || redOffset != 0 || greenOffset != 0 || blueOffset != 0 ||
               alphaOffset != 0;
    }
};

using DrawList = std::vector<DrawItem>;
