#pragma once
// An image the renderer can draw: the GL texture it binds and its size.
// The display layer's bitmaps are drawn through it.
#include <span>

#include "core/Object.h"

class CoverageMask;

class DrawTexture : public Object {
public:
    struct Binding {
        unsigned texture = 0;  // 0: nothing to draw (freed image, no GL)
        int width = 1;
        int height = 1;
    };
    // The texture to draw now (made or brought up to date first when the
    // pixels changed). An image drawn as tiles gives no texture here, only
    // its full size.
    virtual Binding textureBinding() const = 0;

    // One texture of an image wider or taller than the largest texture: the
    // rectangle of the image it holds, in image pixels.
    struct Tile {
        unsigned texture = 0;
        int x = 0;
        int y = 0;
        int width = 1;
        int height = 1;
    };
    // The tiles of an image larger than the largest texture, brought up to
    // date first; empty for an image that is one texture.
    virtual std::span<const Tile> textureTiles() const { return {}; }

    // The blank cells of the image as the texture holds it now (read after
    // textureBinding); null when none are known.
    virtual const CoverageMask* coverage() const { return nullptr; }
};
