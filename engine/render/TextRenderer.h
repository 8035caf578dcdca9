#pragma once
// Lays out and rasterises text on the CPU into a bitmap: lines broken at
// "\n" and (with a field width) between words, a 2-pixel gutter around the
// text box, alignment within it, and a border under the glyphs.
//
// Rasterising keeps the coverage of the glyphs and of the border apart, so a
// change of colour only recomposites them (no layout, no glyph work).
#include <cstdint>
#include <string>
#include <vector>

struct TextStyle {
    enum class Align { LEFT, CENTER, RIGHT };
    enum class Border { NONE, SHADOW, OUTLINE, OUTLINE_FAST };
    std::string fontFile;
    int size = 8;
    bool bold = false;
    bool italic = false;
    std::uint32_t color = 0xFFFFFFFF;
    Align align = Align::LEFT;
    // 0: the box follows the text and nothing wraps.
    double fieldWidth = 0;
    bool wordWrap = true;
    Border border = Border::NONE;
    std::uint32_t borderColor = 0;
    double borderSize = 1;
};

struct TextLayout {
    struct Line {
        std::u32string text;
        double x = 0;  // left edge inside the box
        double width = 0;
    };
    std::vector<Line> lines;
    double boxWidth = 4;
    double boxHeight = 4;
    int lineHeight = 0;
    int ascent = 0;
    // The decoded text (kept to reuse its memory).
    std::u32string decoded;
};

// 8-bit coverage of one laid-out text, box grown by the border margin.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> glyphs;
    // Empty without a border.
    std::vector<std::uint8_t> border;
    // Working rows of the border pass (kept to reuse its memory).
    std::vector<std::uint8_t> scratch;
    // Everything outside [x0, x1) × [y0, y1) is uncovered.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

namespace TextRenderer {

constexpr int GUTTER = 2;

std::u32string decodeUtf8(const std::string& text);
void decodeUtf8(const std::string& text, std::u32string& out);
TextLayout layout(const std::string& utf8, const TextStyle& style);
// Lays out into out, reusing the memory of its earlier lines.
void layout(const std::string& utf8, const TextStyle& style, TextLayout& out);
// Pixels borders reach outside the box.
int borderMargin(const TextStyle& style);
// Glyph and border coverage of layout into out (its buffers are reused).
void rasterise(const TextLayout& layout, const TextStyle& style, int margin, TextCoverage& out);
// Straight ARGB pixels (coverage.width × coverage.height) of the coverage
// in the style's text and border colours.
void composite(const TextCoverage& coverage, const TextStyle& style, std::uint32_t* pixels);
// The pen position before each character of one line and after the last
// (text.size() + 1 entries, the first 0): where a caret stands.
void penStops(const std::u32string& text, const TextStyle& style, std::vector<double>& out);
// How far the border reaches from the glyphs (OUTLINE) or is moved (SHADOW).
double borderReach(const TextStyle& style);

}  // namespace TextRenderer
