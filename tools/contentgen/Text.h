// Text drawn into images with FreeType from one of the packaged fonts.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace contentgen {

struct TextStyle {
    int size = 32;           // pixel height of the em square
    Color fill = rgb(0xFFFFFF);
    float outline = 0;       // outline width in pixels (0 = none)
    Color outlineColor = rgb(0x000000);
    int letterSpacing = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const;
    // The text as a tight image: height is ascent + descent at the size,
    // plus the outline on every side. Unknown glyphs draw as nothing.
    Canvas render(const std::string& text, const TextStyle& style) const;
    // Draws text with its top-left at (x, y); returns the drawn width.
    int drawInto(Canvas& target, int x, int y, const std::string& text, const TextStyle& style) const;
    // Draws text centred horizontally on cx.
    void drawCentred(Canvas& target, int cx, int y, const std::string& text, const TextStyle& style) const;
    int measure(const std::string& text, const TextStyle& style) const;
    // The row of render()'s image that the text stands on.
    int baseline(const TextStyle& style) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The fonts the pack rasterises with; both fall back to any font present.
const std::string& boldFontFile();
const std::string& plainFontFile();
const std::string& monoFontFile();

}  // namespace contentgen
