/*
 * Text becomes pixels in three steps: layout decodes the string and places its lines, rasterise
 * turns them into 8-bit masks of glyphs and border, and composite colours the masks. Layout and
 * rasterise each look the font up from the style, so both need the same font fields or the pen
 * positions no longer fit the glyphs. Measuring, wrapping, caret stops and drawing share one
 * advance rule, which keeps them in step. Without a font, layout still yields lines and a box, and
 * rasterise yields empty masks.
 */
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/GlyphCache.h"

namespace {

constexpr int TAB_SPACES = 4;

// A tab reaches to the next multiple of the tab width, so its advance depends on penX, measured
// from the line's start. With spaces 5 wide a tab stop is 20: at pen 7 the tab adds 13, at pen 20
// it adds a full 20. The minimum of 1 keeps the division valid for a font whose space has no
// width.
double advanceOf(SizedFont& font, char32_t c, double penX) {
    if (c == U'\t') {
        double tab = std::max(1.0, font.glyph(U' ').advance * TAB_SPACES);
        return (std::floor(penX / tab) + 1) * tab - penX;
    }
    return font.glyph(c).advance;
}

double measure(SizedFont& font, const char32_t* begin, const char32_t* end) {
    double pen = 0;
    for (const char32_t* c = begin; c != end; ++c) pen += advanceOf(font, *c, pen);
    return pen;
}

// Appends text[begin, end) as the next line of out (reusing a line left from
// an earlier layout, so a steady text allocates nothing).
void addLine(TextLayout& out, std::size_t& used, const std::u32string& text, std::size_t begin, std::size_t end) {
    if (used == out.lines.size()) out.lines.emplace_back();
    out.lines[used++].text.assign(text, begin, end - begin);
}

// Greedy word wrap of text[begin, end) into lines no wider than limit. A word
// ends after a space or a tab; a line that breaks loses its trailing spaces.
void wrapParagraph(SizedFont& font, const std::u32string& text, std::size_t begin, std::size_t end, double limit,
                   TextLayout& out, std::size_t& used) {
    // With 10-pixel glyphs and limit 60, "ab cd ef" first tests "ab cd " at 60, which fits, then
    // the whole text at 80, which does not. The line "ab cd" is emitted and "ef" starts the next
    // one.
    std::size_t lineStart = begin, wordStart = begin;
    auto flushWord = [&](std::size_t wordEnd) {
        if (wordEnd == wordStart) return;
        // The line is measured anew from its start, since a tab's width depends on where it falls.
        // The wordStart test keeps a first word that is too wide on a line of its own, unbroken,
        // instead of emitting an empty line before it.
        if (wordStart > lineStart && measure(font, &text[lineStart], &text[0] + wordEnd) > limit) {
            std::size_t lineEnd = wordStart;
            while (lineEnd > lineStart && text[lineEnd - 1] == U' ') --lineEnd;
            addLine(out, used, text, lineStart, lineEnd);
            lineStart = wordStart;
        }
        wordStart = wordEnd;
    };
    for (std::size_t i = begin; i < end; ++i)
        if (text[i] == U' ' || text[i] == U'\t') flushWord(i + 1);
    // Handles a last word with no space after it; does nothing when the text ended in a space or
    // tab.
    flushWord(end);
    // The rest is added even when empty, so a blank paragraph still takes up one line.
    addLine(out, used, text, lineStart, end);
}

// Bounds the margin, and with it the bitmap size and the number of dilation passes.
constexpr double MAX_BORDER = 64;

std::uint8_t at(const std::vector<std::uint8_t>& mask, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return mask[static_cast<std::size_t>(y) * w + x];
}

// Grey dilation along one axis by shifted maxima: out[i] is the greatest value
// the linearly interpolated line in[] takes within ±(whole + frac/256) of i.
// Whole steps are read directly; the two fractional ends blend the last whole
// step with the next, so any fractional reach is exact. read(i) gives element
// i of the line (span values side by side), or null outside it; out's
// elements are stride apart.
template <typename Line>
void dilate(Line read, std::uint8_t* out, int count, std::ptrdiff_t stride, int span, int whole, int frac, int from,
            int to) {
    // Only the output range is clamped; read answers null for neighbours beyond the line.
    from = std::max(0, from);
    to = std::min(count, to);
    auto maxShifted = [&](int shift) {
        for (int i = from; i < to; ++i) {
            const std::uint8_t* src = read(i + shift);
            if (!src) continue;
            std::uint8_t* dst = out + i * stride;
            for (int x = 0; x < span; ++x) dst[x] = std::max(dst[x], src[x]);
        }
    };
    for (int k = -whole; k <= whole; ++k) maxShifted(k);
    if (frac <= 0) return;
    // For a reach of 1.5 (whole 1, frac 128), a pixel two steps from full ink has near 0 and far
    // 255, giving (255 * 128) >> 8 = 127. A frac rounded up to 256 simply takes the far value.
    for (int side : {-1, 1}) {
        for (int i = from; i < to; ++i) {
            const std::uint8_t* nearRow = read(i + side * whole);
            const std::uint8_t* farRow = read(i + side * (whole + 1));
            if (!nearRow && !farRow) continue;
            std::uint8_t* dst = out + i * stride;
            for (int x = 0; x < span; ++x) {
                const int a = nearRow ? nearRow[x] : 0, b = farRow ? farRow[x] : 0;
                dst[x] = static_cast<std::uint8_t>(std::max<int>(dst[x], (a * (256 - frac) + b * frac) >> 8));
            }
        }
    }
}

// Half-open pixel bounds of the drawn glyphs, already clipped to the bitmap.
struct InkBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The border of an outline: the glyph coverage grown by reach on every side
// (a square reach, rows then columns), only around the ink.
void outline(TextCoverage& c, const InkBox& ink, double reach) {
    const int w = c.width, h = c.height;
    const int whole = static_cast<int>(std::floor(reach));
    const int frac = static_cast<int>(std::lround((reach - whole) * 256));
    // One step more than whole, because the fractional ends read that far.
    const int grow = whole + 1;
    const int x0 = std::max(0, ink.x0 - grow), x1 = std::min(w, ink.x1 + grow);
    const int y0 = std::max(0, ink.y0 - grow), y1 = std::min(h, ink.y1 + grow);
    // Both passes keep maxima, so their targets must start at zero. The row pass writes to scratch
    // rather than in place, as reading its own output would spread the ink again.
    c.scratch.assign(c.glyphs.size(), 0);
    // Rows: the row shifted by each whole step, then the fractional ends.
    for (int y = ink.y0; y < ink.y1; ++y) {
        const std::uint8_t* in = &c.glyphs[static_cast<std::size_t>(y) * w];
        std::uint8_t* out = &c.scratch[static_cast<std::size_t>(y) * w];
        // The x bounds keep x + k inside the row, which spares this inner loop a test per pixel.
        for (int k = -whole; k <= whole; ++k)
            for (int x = std::max(x0, -k), end = std::min(x1, w - k); x < end; ++x)
                out[x] = std::max(out[x], in[x + k]);
        if (frac <= 0) continue;
        auto value = [&](int x) -> int { return x < 0 || x >= w ? 0 : in[x]; };
        for (int side : {-1, 1})
            for (int x = x0; x < x1; ++x) {
                const int v = (value(x + side * whole) * (256 - frac) + value(x + side * (whole + 1)) * frac) >> 8;
                out[x] = static_cast<std::uint8_t>(std::max<int>(out[x], v));
            }
    }
    // Columns: whole rows at a time, so memory is read in order.
    auto rowOf = [&](int y) -> const std::uint8_t* {
        // Rows above and below the ink are still zero in scratch, so they add nothing to the
        // maxima.
        return y < 0 || y >= h ? nullptr : &c.scratch[static_cast<std::size_t>(y) * w + x0];
    };
    dilate(rowOf, &c.border[static_cast<std::size_t>(x0)], h, w, x1 - x0, whole, frac, y0, y1);
}

// The border of a shadow: the glyph coverage moved by (shift, shift).
void shadow(TextCoverage& c, const InkBox& ink, double shift) {
    const int w = c.width, h = c.height;
    // floor rather than truncation keeps f in [0, 1) for negative shifts too: -1.5 gives whole -2
    // and f 0.5.
    const int whole = static_cast<int>(std::floor(shift));
    const double f = shift - whole;
    for (int y = std::max(0, ink.y0 + whole); y < std::min(h, ink.y1 + whole + 1); ++y)
        for (int x = std::max(0, ink.x0 + whole); x < std::min(w, ink.x1 + whole + 1); ++x) {
            // Bilinear read at (x - shift, y - shift).
            const int sx = x - whole, sy = y - whole;
            // The four weights add up to 1, so the result stays within 0..255. With shift 1.5, a
            // lone 255 at (4, 4) leaves 64 on each of the pixels (5, 5) to (6, 6); that spill is
            // why the loops run one past the moved ink.
            double v = at(c.glyphs, w, h, sx, sy) * (1 - f) * (1 - f) + at(c.glyphs, w, h, sx - 1, sy) * f * (1 - f) +
                       at(c.glyphs, w, h, sx, sy - 1) * (1 - f) * f + at(c.glyphs, w, h, sx - 1, sy - 1) * f * f;
            c.border[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::lround(v));
        }
}

}  // namespace

std::u32string TextRenderer::decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void TextRenderer::decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes, read from the lead byte's high bits; -1 for a byte
        // that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text becomes a replacement character. The added 1
        // lets a plain ASCII last byte pass this test.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out += valid ? cp : U'\uFFFD';
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is still decoded.
        i += valid ? extra + 1 : 1;
    }
}

// NaN has to be replaced first, since clamp would let it through to the integer conversions. The
// sign is kept: a shadow can move up and left, while outline takes the absolute value.
double TextRenderer::borderReach(const TextStyle& style) {
    double b = std::isnan(style.borderSize) ? 1 : style.borderSize;
    return std::clamp(b, -MAX_BORDER, MAX_BORDER);
}

// Rounds the reach up and adds a spare pixel: 1.5 gives 3.
int TextRenderer::borderMargin(const TextStyle& style) {
    if (style.border == TextStyle::Border::NONE) return 0;
    return static_cast<int>(std::ceil(std::abs(borderReach(style)))) + 1;
}

TextLayout TextRenderer::layout(const std::string& utf8, const TextStyle& style) {
    TextLayout result;
    layout(utf8, style, result);
    return result;
}

// Uses the advances of layout but does not wrap, so text must be a single line. Without a font the
// stops are all 0, yet there is still one per character plus one.
void TextRenderer::penStops(const std::u32string& text, const TextStyle& style, std::vector<double>& out) {
    out.assign(1, 0.0);
    SizedFont* font = GlyphCache::get(style.fontFile, style.size, style.bold, style.italic);
    double pen = 0;
    for (char32_t c : text) {
        if (font) pen += advanceOf(*font, c, pen);
        out.push_back(pen);
    }
}

void TextRenderer::layout(const std::string& utf8, const TextStyle& style, TextLayout& result) {
    SizedFont* font = GlyphCache::get(style.fontFile, style.size, style.bold, style.italic);
    std::u32string& text = result.decoded;
    decodeUtf8(utf8, text);
    // Makes "\r\n" break once; a lone "\r" vanishes without a break.
    std::erase(text, U'\r');
    const bool wrap = style.fieldWidth > 0 && style.wordWrap;
    // At least 1, even when the field is narrower than its gutters.
    const double limit = std::max(1.0, style.fieldWidth - 2 * GUTTER);
    std::size_t used = 0;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        if (wrap && font)
            wrapParagraph(*font, text, start, end, limit, result, used);
        else
            addLine(result, used, text, start, end);
        // The test is on end, so text ending in "\n" goes round once more and gains an empty last
        // line, and empty text gives one line.
        if (end == text.size()) break;
        start = end + 1;
    }
    // Drops lines left over from a longer earlier text; widths and positions below must see only
    // current ones.
    result.lines.resize(used);
    result.lineHeight = font ? font->lineHeight() : std::max(1, style.size);
    result.ascent = font ? font->ascent() : std::max(1, style.size);
    double widest = 0;
    for (auto& line : result.lines) {
        line.width = font ? measure(*font, line.text.data(), line.text.data() + line.text.size()) : 0;
        widest = std::max(widest, line.width);
    }
    result.boxWidth = style.fieldWidth > 0 ? style.fieldWidth : std::ceil(widest) + 2 * GUTTER;
    result.boxHeight = static_cast<double>(result.lines.size()) * result.lineHeight + 2 * GUTTER;
    const double inner = result.boxWidth - 2 * GUTTER;
    for (auto& line : result.lines) {
        double room = inner - line.width;
        double shift = style.align == TextStyle::Align::CENTER  ? room / 2
                       : style.align == TextStyle::Align::RIGHT ? room
                                                                : 0;
        line.x = GUTTER + std::floor(std::max(0.0, shift));
    }
}

// margin should be at least borderMargin(style): the bitmap grows by it on each side, and border
// pixels further out are cut off.
void TextRenderer::rasterise(const TextLayout& layout, const TextStyle& style, int margin, TextCoverage& out) {
    const int w = std::max(1, static_cast<int>(std::ceil(layout.boxWidth)) + 2 * margin);
    const int h = std::max(1, static_cast<int>(std::ceil(layout.boxHeight)) + 2 * margin);
    out.width = w;
    out.height = h;
    out.glyphs.assign(static_cast<std::size_t>(w) * h, 0);
    // An empty border mask is how composite knows there is no border.
    out.border.clear();
    out.x0 = out.y0 = out.x1 = out.y1 = 0;
    SizedFont* font = GlyphCache::get(style.fontFile, style.size, style.bold, style.italic);
    if (!font) return;

    // Starts inverted so the first visible glyph sets all four bounds; if none is drawn it stays
    // empty.
    InkBox ink{w, h, 0, 0};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLayout::Line& line = layout.lines[i];
        double pen = 0;
        const int baseline = margin + GUTTER + static_cast<int>(i) * layout.lineHeight + layout.ascent;
        for (char32_t c : line.text) {
            // A tab only moves the pen.
            if (c == U'\t') {
                pen += advanceOf(*font, c, pen);
                continue;
            }
            const Glyph& g = font->glyph(c);
            // Only the drawing position is rounded; pen keeps its fraction, so rounding errors do
            // not build up along the line.
            const int gx = margin + static_cast<int>(std::lround(line.x + pen)) + g.left;
            const int gy = baseline - g.top;
            const int x0 = std::max(0, gx), x1 = std::min(w, gx + g.width);
            const int y0 = std::max(0, gy), y1 = std::min(h, gy + g.height);
            for (int py = y0; py < y1; ++py) {
                const std::uint8_t* src = &g.coverage[static_cast<std::size_t>(py - gy) * g.width + (x0 - gx)];
                std::uint8_t* dst = &out.glyphs[static_cast<std::size_t>(py) * w + x0];
                // The maximum, not a plain copy, so a glyph's blank edge does not erase a
                // neighbour it overlaps.
                for (int px = x0; px < x1; ++px, ++src, ++dst) *dst = std::max(*dst, *src);
            }
            if (x0 < x1 && y0 < y1) {
                ink.x0 = std::min(ink.x0, x0);
                ink.y0 = std::min(ink.y0, y0);
                ink.x1 = std::max(ink.x1, x1);
                ink.y1 = std::max(ink.y1, y1);
            }
            pen += advanceOf(*font, c, pen);
        }
    }

    out.x0 = ink.x0;
    out.y0 = ink.y0;
    out.x1 = ink.x1;
    out.y1 = ink.y1;
    if (style.border == TextStyle::Border::NONE) return;
    out.border.assign(out.glyphs.size(), 0);
    if (ink.empty()) return;
    // A border reaches at most the margin further.
    out.x0 = std::max(0, ink.x0 - margin);
    out.y0 = std::max(0, ink.y0 - margin);
    out.x1 = std::min(w, ink.x1 + margin);
    out.y1 = std::min(h, ink.y1 + margin);
    const double reach = borderReach(style);
    // OUTLINE and OUTLINE_FAST take the same path here.
    if (style.border == TextStyle::Border::SHADOW)
        shadow(out, ink, reach);
    else
        outline(out, ink, std::abs(reach));
}

// pixels must have room for width × height values. If the glyph mask is smaller than that, the
// function returns without touching them.
void TextRenderer::composite(const TextCoverage& coverage, const TextStyle& style, std::uint32_t* pixels) {
    const std::size_t count = static_cast<std::size_t>(coverage.width) * coverage.height;
    if (coverage.glyphs.size() < count) return;
    const bool bordered = coverage.border.size() >= count;
    const std::uint32_t textA = style.color >> 24, borderA = style.borderColor >> 24;
    const std::uint32_t tr = (style.color >> 16) & 0xFF, tg = (style.color >> 8) & 0xFF, tb = style.color & 0xFF;
    const std::uint32_t br = (style.borderColor >> 16) & 0xFF, bg = (style.borderColor >> 8) & 0xFF,
                        bb = style.borderColor & 0xFF;
    const int w = coverage.width;
    // Clears everything first, because the loop visits only the covered box and skips empty
    // pixels.
    std::fill(pixels, pixels + count, 0u);
    const int x0 = std::max(0, coverage.x0), x1 = std::min(w, coverage.x1);
    for (int y = std::max(0, coverage.y0); y < std::min(coverage.height, coverage.y1); ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * w;
        for (std::size_t i = rowStart + x0; i < rowStart + x1; ++i) {
            const std::uint32_t t = (coverage.glyphs[i] * textA + 127) / 255;
            const std::uint32_t s = bordered ? (coverage.border[i] * borderA + 127) / 255 : 0;
            if (t == 0 && s == 0) continue;
            // No blending is needed where there is no border or the text hides it. Past this point
            // s > 0 and t < 255, so alpha255 is not zero when mix divides by it.
            if (s == 0 || t == 255) {
                pixels[i] = (t << 24) | (tr << 16) | (tg << 8) | tb;
                continue;
            }
            // The text over its border, back to straight alpha.
            const std::uint32_t under = s * (255 - t);       // border weight × 255
            const std::uint32_t alpha255 = t * 255 + under;  // alpha × 255
            // Weights each colour by its share of the final alpha. With t = 128 over s = 255,
            // under is 32385 and alpha255 is 65025, so white text on black mixes to 128 at alpha
            // 255. The largest product, 255 * 255 * 255, fits in 32 bits.
            auto mix = [&](std::uint32_t text, std::uint32_t border) {
                return (text * t * 255 + border * under + alpha255 / 2) / alpha255;
            };
            pixels[i] = (((alpha255 + 127) / 255) << 24) | (mix(tr, br) << 16) | (mix(tg, bg) << 8) | mix(tb, bb);
        }
    }
}
