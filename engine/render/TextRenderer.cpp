#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "openfl/display/BitmapData.h"
#include "render/GlyphCache.h"

namespace {

constexpr int TAB_SPACES = 4;

double advanceOf(SizedFont& font, char32_t c, double penX) {
    if (c == U'\t') {
        double tab = std::max(1.0, font.glyph(U' ').advance * TAB_SPACES);
        return (std::floor(penX / tab) + 1) * tab - penX;
    }
    return font.glyph(c).advance;
}

double measure(SizedFont& font, const std::u32string& text) {
    double pen = 0;
    for (char32_t c : text) pen += advanceOf(font, c, pen);
    return pen;
}

// Greedy word wrap of one paragraph into lines no wider than limit.
void wrapParagraph(SizedFont& font, const std::u32string& paragraph, double limit, std::vector<std::u32string>& out) {
    std::u32string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::u32string candidate = line + word;
        if (!line.empty() && measure(font, candidate) > limit) {
            // Trailing spaces of the finished line do not count.
            while (!line.empty() && line.back() == U' ') line.pop_back();
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char32_t c : paragraph) {
        word += c;
        if (c == U' ' || c == U'\t') flushWord();
    }
    flushWord();
    out.push_back(line);
}

// Bilinear read of the coverage mask at a fractional position.
double sample(const std::vector<float>& mask, int w, int h, double x, double y) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto at = [&](int px, int py) -> double {
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        return mask[static_cast<std::size_t>(py) * w + px];
    };
    return at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) + at(x0, y0 + 1) * (1 - fx) * fy +
           at(x0 + 1, y0 + 1) * fx * fy;
}

}  // namespace

std::u32string TextRenderer::decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out += valid ? cp : U'\uFFFD';
        i += valid ? extra + 1 : 1;
    }
    return out;
}

int TextRenderer::borderMargin(const TextStyle& style) {
    if (style.border == TextStyle::Border::NONE) return 0;
    return static_cast<int>(std::ceil(std::max(0.0, style.borderSize))) + 1;
}

TextLayout TextRenderer::layout(const std::string& utf8, const TextStyle& style) {
    TextLayout result;
    SizedFont* font = GlyphCache::get(style.fontFile, style.size, style.bold, style.italic);
    std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n')
            paragraphs.emplace_back();
        else
            paragraphs.back() += c;
    }
    const bool wrap = style.fieldWidth > 0 && style.wordWrap;
    const double limit = std::max(1.0, style.fieldWidth - 2 * GUTTER);
    std::vector<std::u32string> lines;
    for (auto& paragraph : paragraphs) {
        if (wrap && font)
            wrapParagraph(*font, paragraph, limit, lines);
        else
            lines.push_back(paragraph);
    }
    result.lineHeight = font ? font->lineHeight() : std::max(1, style.size);
    result.ascent = font ? font->ascent() : std::max(1, style.size);
    double widest = 0;
    for (auto& line : lines) {
        TextLayout::Line out;
        out.text = line;
        out.width = font ? measure(*font, line) : 0;
        widest = std::max(widest, out.width);
        result.lines.push_back(std::move(out));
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
    return result;
}

Ref<BitmapData> TextRenderer::render(const TextLayout& layout, const TextStyle& style, int margin) {
    const int w = std::max(1, static_cast<int>(std::ceil(layout.boxWidth)) + 2 * margin);
    const int h = std::max(1, static_cast<int>(std::ceil(layout.boxHeight)) + 2 * margin);
    auto bitmap = makeRef<BitmapData>(w, h, true, 0);
    SizedFont* font = GlyphCache::get(style.fontFile, style.size, style.bold, style.italic);
    if (!font) return bitmap;

    // Coverage of the glyphs alone.
    std::vector<float> mask(static_cast<std::size_t>(w) * h, 0.0f);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLayout::Line& line = layout.lines[i];
        double pen = 0;
        const int baseline = margin + GUTTER + static_cast<int>(i) * layout.lineHeight + layout.ascent;
        for (char32_t c : line.text) {
            const Glyph& g = font->glyph(c);
            int gx = margin + static_cast<int>(std::lround(line.x + pen)) + g.left;
            int gy = baseline - g.top;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    int px = gx + x, py = gy + y;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    float& m = mask[static_cast<std::size_t>(py) * w + px];
                    m = std::max(m, g.coverage[static_cast<std::size_t>(y) * g.width + x] / 255.0f);
                }
            pen += advanceOf(*font, c, pen);
        }
    }

    // Border copies first, then the text, composited "over" in premultiplied form.
    std::vector<std::pair<double, double>> offsets;
    const double b = style.borderSize;
    switch (style.border) {
        case TextStyle::Border::OUTLINE:
            offsets = {{-b, 0}, {b, 0}, {0, -b}, {0, b}, {-b, -b}, {b, -b}, {-b, b}, {b, b}};
            break;
        case TextStyle::Border::OUTLINE_FAST: offsets = {{-b, -b}, {b, -b}, {-b, b}, {b, b}}; break;
        case TextStyle::Border::SHADOW: offsets = {{b, b}}; break;
        case TextStyle::Border::NONE: break;
    }
    std::vector<float> premul(static_cast<std::size_t>(w) * h * 4, 0.0f);
    auto layer = [&](std::uint32_t argb, double dx, double dy) {
        float a = ((argb >> 24) & 0xFF) / 255.0f;
        float r = ((argb >> 16) & 0xFF) / 255.0f, g = ((argb >> 8) & 0xFF) / 255.0f, bl = (argb & 0xFF) / 255.0f;
        if (a <= 0) return;
        const bool whole = dx == std::floor(dx) && dy == std::floor(dy);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double cover;
                if (whole) {
                    int sx = x - static_cast<int>(dx), sy = y - static_cast<int>(dy);
                    cover = sx < 0 || sy < 0 || sx >= w || sy >= h ? 0 : mask[static_cast<std::size_t>(sy) * w + sx];
                } else {
                    cover = sample(mask, w, h, x - dx, y - dy);
                }
                if (cover <= 0) continue;
                float sa = static_cast<float>(a * cover);
                float* p = &premul[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = r * sa + p[0] * (1 - sa);
                p[1] = g * sa + p[1] * (1 - sa);
                p[2] = bl * sa + p[2] * (1 - sa);
                p[3] = sa + p[3] * (1 - sa);
            }
    };
    for (auto& [dx, dy] : offsets) layer(style.borderColor, dx, dy);
    layer(style.color, 0, 0);

    std::vector<std::uint32_t>& out = bitmap->mutablePixels();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float* p = &premul[i * 4];
        if (p[3] <= 0) continue;
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        out[i] = (byte(p[3]) << 24) | (byte(p[0] / p[3]) << 16) | (byte(p[1] / p[3]) << 8) | byte(p[2] / p[3]);
    }
    return bitmap;
}
