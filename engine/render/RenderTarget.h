#pragma once
// An off-screen colour buffer (GL framebuffer + texture) that cameras, the
// game view and captures draw into. Rows are stored bottom-up as GL does;
// readBack() returns a top-down image.
#include <cstdint>
#include <vector>

// Straight-alpha ARGB pixels, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Creates the buffers, or re-creates them at a new size.
    void ensure(int width, int height);
    void release();

    unsigned framebuffer() const { return framebuffer_; }
    unsigned texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixels as a straight-alpha image (0×0 without buffers).
    PixelImage readBack() const;

private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t context_ = 0;
};
