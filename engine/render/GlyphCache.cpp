/*
 * Opens FreeType faces on demand and renders their glyphs the first time each is asked for,
 * keeping both for reuse. A request goes through one process-wide library object that holds the
 * opened fonts and the requests that failed; a hit in either table answers it without calling
 * FreeType. Each font then fills a glyph table of its own. Names registered as memory fonts are
 * tried before files and live in a separate table, which clearing the cache leaves alone.
 */
#include "render/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

// Fonts are found by file, size and style; a look-up reads the file name in
// place (no copy of it per text layout).
struct FontKeyView {
    std::string_view file;
    int pixelSize;
    bool bold, italic;
    auto tied() const { return std::tie(file, pixelSize, bold, italic); }
};

struct FontKey {
    std::string file;
    int pixelSize;
    bool bold, italic;
    explicit FontKey(const FontKeyView& view)
        : file(view.file), pixelSize(view.pixelSize), bold(view.bold), italic(view.italic) {}
    FontKeyView view() const { return {file, pixelSize, bold, italic}; }
};

struct FontKeyOrder {
    using is_transparent = void;
    // Stored keys and look-up views are both reduced to a view and compared by the same tuple, so
    // find and emplace agree on the order.
    static FontKeyView viewOf(const FontKey& key) { return key.view(); }
    static FontKeyView viewOf(const FontKeyView& key) { return key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return viewOf(a).tied() < viewOf(b).tied();
    }
};

class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Library() {
        // Faces have to be closed before the library they were opened from. Left to member
        // destruction, the fonts would go after FT_Done_FreeType.
        fonts_.clear();
        if (library_) FT_Done_FreeType(library_);
    }
    FT_Library handle() const { return library_; }
    std::map<FontKey, std::unique_ptr<SizedFont>, FontKeyOrder> fonts_;
    std::map<FontKey, bool, FontKeyOrder> failed_;

private:
    FT_Library library_ = nullptr;
};

Library& library() {
    static Library instance;
    return instance;
}

class FreeTypeFont : public SizedFont {
public:
    FreeTypeFont(FT_Face face, bool bold, bool italic) : face_(face), bold_(bold), italic_(italic) {
        // FreeType gives these metrics in 64ths of a pixel: an ascender of 1000 is 15.625 and
        // rounds to 16.
        ascent_ = static_cast<int>(std::lround(face_->size->metrics.ascender / 64.0));
        lineHeight_ = std::max(1, static_cast<int>(std::lround(face_->size->metrics.height / 64.0)));
    }
    ~FreeTypeFont() override { FT_Done_Face(face_); }

    const Glyph& glyph(char32_t codepoint) override {
        auto it = glyphs_.find(codepoint);
        if (it != glyphs_.end()) return it->second;
        // The entry is made before loading, so a glyph that fails stays as an empty one with no
        // advance and is not tried again. References to entries survive later insertions, as
        // unordered_map does not move its elements.
        Glyph& out = glyphs_[codepoint];
        FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return out;
        FT_GlyphSlot slot = face_->glyph;
        // Both styles change the loaded glyph, and bold may widen its advance, so they come before
        // rendering and before the advance is read.
        if (bold_) FT_GlyphSlot_Embolden(slot);
        if (italic_) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
        const FT_Bitmap& bitmap = slot->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.advance = slot->advance.x / 64.0;
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        // Rows are copied one by one because the bitmap's pitch may differ from its width, while
        // coverage is packed tightly.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<std::size_t>(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
        return out;
    }
    int ascent() const override { return ascent_; }
    int lineHeight() const override { return lineHeight_; }

private:
    FT_Face face_;
    bool bold_, italic_;
    int ascent_ = 0, lineHeight_ = 1;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace

namespace {
std::unordered_map<std::string, std::span<const unsigned char>>& memoryFonts() {
    static std::unordered_map<std::string, std::span<const unsigned char>> fonts;
    return fonts;
}
}  // namespace

void GlyphCache::addMemoryFont(const std::string& name, std::span<const unsigned char> bytes) {
    memoryFonts()[name] = bytes;
}

bool GlyphCache::hasMemoryFont(const std::string& name) { return memoryFonts().count(name) > 0; }

SizedFont* GlyphCache::get(const std::string& file, int pixelSize, bool bold, bool italic) {
    Library& lib = library();
    if (!lib.handle() || file.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one font.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const FontKeyView key{file, pixelSize, bold, italic};
    auto it = lib.fonts_.find(key);
    if (it != lib.fonts_.end()) return it->second.get();
    if (lib.failed_.count(key)) return nullptr;
    FT_Face face = nullptr;
    auto memory = memoryFonts().find(file);
    const int opened = memory != memoryFonts().end()
                           ? FT_New_Memory_Face(lib.handle(), memory->second.data(),
                                                static_cast<FT_Long>(memory->second.size()), 0, &face)
                           : FT_New_Face(lib.handle(), file.c_str(), 0, &face);
    if (opened != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // The face is set here when opening worked but the size was refused; nobody else would
        // close it.
        if (face) FT_Done_Face(face);
        lib.failed_.emplace(FontKey(key), true);
        return nullptr;
    }
    auto font = std::make_unique<FreeTypeFont>(face, bold, italic);
    SizedFont* raw = font.get();
    lib.fonts_.emplace(FontKey(key), std::move(font));
    return raw;
}

void GlyphCache::clear() {
    Library& lib = library();
    lib.fonts_.clear();
    lib.failed_.clear();
}
