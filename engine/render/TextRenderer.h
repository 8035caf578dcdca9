#pragma once
// Lays out and rasterises text on the CPU into a bitmap: lines broken at
// "\n" and (with a field width) between words, a 2-pixel gutter around the
// text box, alignment within it, and border copies under the glyphs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Ref.h"

class BitmapData;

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
};

namespace TextRenderer {

constexpr int GUTTER = 2;

std::u32string decodeUtf8(const std::string& text);
TextLayout layout(const std::string& utf8, const TextStyle& style);
// The text box grown by margin on every side (room for borders), with the
// box's top-left at (margin, margin).
Ref<BitmapData> render(const TextLayout& layout, const TextStyle& style, int margin);
// Pixels borders reach outside the box.
int borderMargin(const TextStyle& style);

}  // namespace TextRenderer
