/*
 * Manages a colour texture and the framebuffer that draws into it, together with the id of the GL
 * context they were made in. ensure() is called before drawing and makes buffers only when the
 * size or context changed; release() and readBack() touch GL only while that context is still
 * current.
 */
#include "render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "render/Renderer.h"

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    // Names of a context that is gone are not ours to delete any more.
    if (context_ != 0 && context_ == Renderer::contextId()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
    }
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
    context_ = 0;
}

void RenderTarget::ensure(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // A match in both size and context keeps the buffers and their contents; a change of either
    // starts with undefined pixels.
    if (framebuffer_ && context_ == Renderer::contextId() && width == width_ && height == height_) return;
    Renderer* renderer = Renderer::get();
    if (!renderer) return;
    // Pending quads may still sample the old texture, so they are drawn before release() deletes
    // it. The renderer's remembered binding is dropped because the code below binds a texture
    // behind its back.
    renderer->flush();
    renderer->forgetTextureBinding();
    release();
    context_ = Renderer::contextId();
    width_ = width;
    height_ = height;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelImage RenderTarget::readBack() const {
    if (!framebuffer_ || context_ != Renderer::contextId()) return {};
    if (Renderer* renderer = Renderer::get()) renderer->flush();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PixelImage image{width_, height_, std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_)};
    std::vector<std::uint32_t>& out = image.pixels;
    for (int y = 0; y < height_; ++y) {
        // Image row 0 comes from the last GL row, height_ - 1.
        const std::uint8_t* row = &rgba[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = row + x * 4;
            // Division undoes the premultiplying, rounded to nearest: a stored 64 at alpha 128
            // gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives 0, avoiding a division by zero.
            std::uint32_t a = p[3];
            // Stored premultiplied: back to straight alpha.
            auto straight = [a](std::uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            out[static_cast<std::size_t>(y) * width_ + x] =
                (a << 24) | (straight(p[0]) << 16) | (straight(p[1]) << 8) | straight(p[2]);
        }
    }
    return image;
}
