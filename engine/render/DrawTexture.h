#pragma once
// An image the renderer can draw: the GL texture it binds and its size.
// The display layer's bitmaps are drawn through it.
#include "core/Object.h"

class DrawTexture : public Object {
public:
    struct Binding {
        unsigned texture = 0;  // 0: nothing to draw (freed image, no GL)
        int width = 1;
        int height = 1;
    };
    // The texture to draw now (made or brought up to date first when the
    // pixels changed).
    virtual Binding textureBinding() const = 0;
};
