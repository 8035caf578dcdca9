#pragma once
// A sprite whose graphic is rendered text. A change of the text or its
// format measures it again at once, so width and height are always current:
// width = field width (or the widest line + 4), height = lines × line height + 4.
// The pixels are made only when the text is next drawn or its pixels are read,
// once however many changes came before; a change of colour alone repaints
// the kept glyph coverage into the same bitmap. Setting a value it already has
// does nothing. Borders are drawn around the glyphs and never change the size.
#include <string>

#include "flixel/FlxSprite.h"
#include "render/TextRenderer.h"

enum class FlxTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

class FlxText : public FlxSprite {
public:
    REFLECTED_CLASS()
    FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
            bool embeddedFont = true);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    int size() const { return style_.size; }
    void setSize(int size);
    using FlxObject::setSize;
    // What was set (a file path, a family name or empty for the default).
    const std::string& font() const { return font_; }
    void setFont(const std::string& font);
    // Keeps font as the text's font name but draws with the default font,
    // opening nothing under that name (for a path the game refused).
    void setFontUnopened(const std::string& font);
    bool bold() const { return style_.bold; }
    void setBold(bool bold);
    bool italic() const { return style_.italic; }
    void setItalic(bool italic);
    // "left", "center" or "right".
    std::string alignment() const;
    void setAlignment(const std::string& alignment);
    // The text colour (not a tint).
    unsigned int color() const override { return style_.color | 0xFF000000u; }
    void setColor(unsigned int argb) override;
    FlxTextBorderStyle borderStyle() const { return static_cast<FlxTextBorderStyle>(style_.border); }
    void setBorderStyle(FlxTextBorderStyle style, unsigned int color = 0, double size = 1, double quality = 1);
    unsigned int borderColor() const { return style_.borderColor; }
    void setBorderColor(unsigned int argb);
    double borderSize() const { return style_.borderSize; }
    void setBorderSize(double size);
    double fieldWidth() const { return style_.fieldWidth; }
    void setFieldWidth(double width);
    bool wordWrap() const { return style_.wordWrap; }
    void setWordWrap(bool wrap);
    bool autoSize() const { return style_.fieldWidth <= 0; }
    void setAutoSize(bool autoSize);

    FlxText& setFormat(const std::string& font = "", int size = 8, unsigned int color = 0xFFFFFFFF,
                       const std::string& alignment = "left", FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                       unsigned int borderColor = 0x00000000, bool embeddedFont = true);

    // The laid-out lines (positions inside the text box).
    const TextLayout& layout() const { return layout_; }
    int lineCount() const { return static_cast<int>(layout_.lines.size()); }
    // Where a caret stands before each character of the first line and after
    // its last, measured from the line's left edge (see TextRenderer::penStops).
    void caretStops(std::vector<double>& out) const;

    // Makes the pixels now when a change is waiting (drawing does it too).
    void regenerate();
    // True while a change waits to be drawn into the pixels.
    bool dirty() const { return coverageDirty_ || colorDirty_; }

    Ref<BitmapData> pixels() const override;
    void draw() override;

private:
    // Measures the text again (sizes now, pixels later).
    void relayout();
    // The glyphs moved or changed: coverage and colours are made again.
    void markCoverage() { coverageDirty_ = true; }
    // Only a colour changed: the kept coverage is repainted.
    void markColor() { colorDirty_ = true; }
    // Puts the pixels of the coverage into the sprite's graphic.
    void paint();

    std::string text_;
    std::string font_;
    TextStyle style_;
    TextLayout layout_;
    TextCoverage coverage_;
    bool coverageDirty_ = true;
    bool colorDirty_ = true;
    bool ready_ = false;
};
