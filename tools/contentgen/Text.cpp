/*
 * Turns strings into images with one FreeType face per renderer. Rendering gathers the glyphs'
 * coverage in a float mask, grows a copy of it for the outline, and blends outline and then fill
 * onto a canvas, which the drawing methods blit to their target. The face holds the current pixel
 * size and the last loaded glyph, so methods that use it take the lock and set the size afresh. A
 * font that fails to load leaves the face null, and the methods then return small fallback
 * results.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

namespace contentgen {

// Owns both FreeType handles. A null handle means that step of loading failed, and the destructor
// relies on this.
struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // A face is not safe to share between threads while its size changes.
    mutable std::mutex lock;
};

// Does not throw when the font cannot be loaded; callers find out through ok().
TextRenderer::TextRenderer(const std::string& fontFile) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        return;
    }
    if (FT_New_Face(impl_->library, fontFile.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

TextRenderer::~TextRenderer() {
    // The face goes first, because closing the library also frees the faces that belong to it.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool TextRenderer::ok() const { return impl_->face != nullptr; }

namespace {
// Glyph coverage from 0 to 1, stored row by row. Reads outside the mask give 0, so the brush in
// dilate may hang over the edges.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

// Grows a coverage mask by radius pixels (a round brush), for outlines.
// Pixels with no glyph within the brush's box are skipped cheaply.
Mask dilate(const Mask& in, float radius) {
    // The output keeps the input's size, so the caller must leave a margin for the growth. Pixels
    // skipped later keep their copied value, which is 0 because their own box holds no ink.
    Mask out = in;
    int r = static_cast<int>(std::ceil(radius));
    // Box maximum, rows then columns: tells which pixels are near any ink.
    std::vector<float> rows(in.alpha.size(), 0.f), near(in.alpha.size(), 0.f);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0;
            for (int dx = -r; dx <= r; ++dx) best = std::max(best, in.at(x + dx, y));
            rows[static_cast<size_t>(y) * in.width + x] = best;
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float best = 0;
            // Stops at the first ink found, since the result is only compared with zero.
            for (int dy = -r; dy <= r && best == 0; ++dy) {
                int yy = y + dy;
                if (yy >= 0 && yy < in.height) best = std::max(best, rows[static_cast<size_t>(yy) * in.width + x]);
            }
            near[static_cast<size_t>(y) * in.width + x] = best;
        }
    // The brush: weight of each offset (soft at the rim).
    std::vector<float> brush(static_cast<size_t>((2 * r + 1) * (2 * r + 1)));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Full weight inside, fading over one pixel at the rim. With radius 2, offset (1, 0)
            // gets 1, (2, 0) gets 0.5, (2, 1) about 0.26 and (2, 2) gets 0.
            brush[static_cast<size_t>((dy + r) * (2 * r + 1) + dx + r)] = std::clamp(radius + 0.5f - d, 0.f, 1.f);
        }
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            if (near[static_cast<size_t>(y) * in.width + x] == 0) continue;
            float best = 0;
            for (int dy = -r; dy <= r && best < 1; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    float edge = brush[static_cast<size_t>((dy + r) * (2 * r + 1) + dx + r)];
                    if (edge <= 0) continue;
                    // The strongest contribution wins; adding them up would push coverage past 1
                    // where strokes are close.
                    best = std::max(best, in.at(x + dx, y + dy) * edge);
                }
            }
            out.alpha[static_cast<size_t>(y) * in.width + x] = best;
        }
    }
    return out;
}
}  // namespace

// Adds up the advances, with letter spacing after the last character too, and the outline on both
// sides. It takes the lock, which is not recursive, so it must not be called with the lock held.
int TextRenderer::measure(const std::string& text, const TextStyle& style) const {
    if (!ok()) return 0;
    std::lock_guard<std::mutex> guard(impl_->lock);
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(std::max(style.size, 1)));
    int pen = 0;
    // Each byte is looked up as a character code of its own; unsigned keeps codes from 128 up from
    // turning negative.
    for (unsigned char c : text) {
        if (FT_Load_Char(impl_->face, c, FT_LOAD_DEFAULT) != 0) continue;
        // Advances are in 64ths of a pixel: 832 >> 6 is 13. render must step its pen in the same
        // way, or the text would not fit the measured width.
        pen += static_cast<int>(impl_->face->glyph->advance.x >> 6) + style.letterSpacing;
    }
    return pen + static_cast<int>(std::ceil(style.outline)) * 2;
}

int TextRenderer::baseline(const TextStyle& style) const {
    if (!ok()) return 0;
    std::lock_guard<std::mutex> guard(impl_->lock);
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(std::max(style.size, 1)));
    // Must equal the padding in render, or the row returned here would not match the image. With
    // outline 2 and ascent 30 it is 3 + 30 = 33.
    const int pad = static_cast<int>(std::ceil(style.outline)) + 1;
    return pad + static_cast<int>(impl_->face->size->metrics.ascender >> 6);
}

Canvas TextRenderer::render(const std::string& text, const TextStyle& style) const {
    if (!ok()) return Canvas(1, std::max(style.size, 1));
    // The extra pixel holds the soft rim, which reaches half a pixel beyond the outline.
    int pad = static_cast<int>(std::ceil(style.outline)) + 1;
    // Called before the lock is taken below, because measure locks too.
    int width = measure(text, style) + pad * 2;
    Mask mask;
    {
    // Held while glyphs are read, as each load overwrites the face's single glyph slot. Growing
    // and blending work on the local mask and need no lock.
    std::lock_guard<std::mutex> guard(impl_->lock);
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(style.size, 1)));
    int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    mask.width = std::max(width, 1);
    mask.height = ascent + descent + pad * 2;
    mask.alpha.assign(static_cast<size_t>(mask.width) * mask.height, 0.f);
    int pen = pad;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // bitmap_top counts upwards from the baseline while rows count downwards: with pad 3,
        // ascent 30 and bitmap_top 22 the glyph starts at row 11.
        int ox = pen + glyph->bitmap_left, oy = pad + ascent - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int x = ox + static_cast<int>(col), y = oy + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                float v = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col] / 255.f;
                float& dst = mask.alpha[static_cast<size_t>(y) * mask.width + x];
                // Taking the larger value keeps overlapping glyphs from erasing each other's
                // edges.
                dst = std::max(dst, v);
            }
        }
        pen += static_cast<int>(glyph->advance.x >> 6) + style.letterSpacing;
    }
    }
    Canvas out(mask.width, mask.height);
    // The outline goes down first. The grown mask also covers the glyphs themselves, so the soft
    // edges of the fill blend into the outline colour.
    if (style.outline > 0) {
        Mask grown = dilate(mask, style.outline);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) out.blend(x, y, style.outlineColor, grown.at(x, y));
    }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) out.blend(x, y, style.fill, mask.at(x, y));
    return out;
}

int TextRenderer::drawInto(Canvas& target, int x, int y, const std::string& text, const TextStyle& style) const {
    Canvas image = render(text, style);
    target.blit(image, x, y);
    // This width includes the padding on both sides, so it is more than the advance of the text.
    return image.width();
}

void TextRenderer::drawCentred(Canvas& target, int cx, int y, const std::string& text, const TextStyle& style) const {
    Canvas image = render(text, style);
    target.blit(image, cx - image.width() / 2, y);
}

namespace {
// If no path exists the first is returned anyway, and a renderer given it reports failure through
// ok(). The list must not be empty.
std::string firstExisting(std::initializer_list<const char*> candidates) {
    for (const char* path : candidates) {
        if (std::filesystem::exists(path)) return path;
    }
    return *candidates.begin();
}
}  // namespace

// The search runs once, on the first call, and the reference stays valid until the program exits.
const std::string& boldFontFile() {
    static const std::string file = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    return file;
}

const std::string& plainFontFile() {
    static const std::string file = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    return file;
}

const std::string& monoFontFile() {
    static const std::string file = firstExisting({"/usr/share/fonts/truetype/3270/3270-Regular.ttf",
                                                    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"});
    return file;
}

}  // namespace contentgen
