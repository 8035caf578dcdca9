#include "flixel/text/FlxText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "openfl/display/BitmapData.h"
#include "openfl/text/Font.h"

FlxText::FlxText(double x, double y, double fieldWidth, const std::string& text, int size, bool embeddedFont)
    : FlxSprite(x, y), text_(text) {
    (void)embeddedFont;
    style_.size = std::max(1, size);
    style_.fieldWidth = std::max(0.0, fieldWidth);
    style_.fontFile = Font::resolve("");
    antialiasing = true;
    ready_ = true;
    regenerate();
}

void FlxText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    regenerate();
}

void FlxText::setSize(int size) {
    style_.size = std::max(1, size);
    regenerate();
}

void FlxText::setFont(const std::string& font) {
    font_ = font;
    style_.fontFile = Font::resolve(font);
    regenerate();
}

void FlxText::setBold(bool bold) {
    style_.bold = bold;
    regenerate();
}

void FlxText::setItalic(bool italic) {
    style_.italic = italic;
    regenerate();
}

std::string FlxText::alignment() const {
    switch (style_.align) {
        case TextStyle::Align::CENTER: return "center";
        case TextStyle::Align::RIGHT: return "right";
        default: return "left";
    }
}

void FlxText::setAlignment(const std::string& alignment) {
    std::string lower;
    for (char c : alignment) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    style_.align = lower == "center" ? TextStyle::Align::CENTER
                   : lower == "right" ? TextStyle::Align::RIGHT
                                      : TextStyle::Align::LEFT;
    regenerate();
}

void FlxText::setColor(unsigned int argb) {
    style_.color = argb | 0xFF000000u;
    regenerate();
}

void FlxText::setBorderStyle(FlxTextBorderStyle style, unsigned int color, double size, double quality) {
    (void)quality;
    style_.border = static_cast<TextStyle::Border>(style);
    style_.borderColor = color;
    style_.borderSize = std::isnan(size) ? 1 : size;
    regenerate();
}

void FlxText::setBorderColor(unsigned int argb) {
    style_.borderColor = argb;
    regenerate();
}

void FlxText::setBorderSize(double size) {
    style_.borderSize = std::isnan(size) ? 1 : size;
    regenerate();
}

void FlxText::setFieldWidth(double width) {
    style_.fieldWidth = std::isnan(width) ? 0 : std::max(0.0, width);
    regenerate();
}

void FlxText::setWordWrap(bool wrap) {
    style_.wordWrap = wrap;
    regenerate();
}

void FlxText::setAutoSize(bool autoSize) {
    if (autoSize) setFieldWidth(0);
}

FlxText& FlxText::setFormat(const std::string& font, int size, unsigned int color, const std::string& alignment,
                            FlxTextBorderStyle borderStyle, unsigned int borderColor, bool embeddedFont) {
    (void)embeddedFont;
    ready_ = false;
    setFont(font);
    setSize(size);
    setColor(color);
    setAlignment(alignment);
    setBorderStyle(borderStyle, borderColor, style_.borderSize);
    ready_ = true;
    regenerate();
    return *this;
}

void FlxText::regenerate() {
    if (!ready_ || destroyed()) return;
    layout_ = TextRenderer::layout(text_, style_);
    const int margin = TextRenderer::borderMargin(style_);
    Ref<BitmapData> bitmap = TextRenderer::render(layout_, style_, margin);
    auto graphic = makeRef<FlxGraphic>("", bitmap);
    graphic->unique = true;
    // The frame is the text box; the bitmap around it holds the borders.
    auto collection = makeRef<FlxFramesCollection>(graphic);
    auto textFrame = makeRef<FlxFrame>(graphic);
    textFrame->frame = Rectangle(0, 0, bitmap->width(), bitmap->height());
    textFrame->sourceSize = Point(std::ceil(layout_.boxWidth), std::ceil(layout_.boxHeight));
    textFrame->offset = Point(-margin, -margin);
    collection->pushFrame(textFrame);

    // A new text keeps the sprite's scale, offset and origin choices.
    const bool keepOrigin = frame != nullptr;
    const double originX = origin->x, originY = origin->y;
    const double oldFrameW = frameWidth, oldFrameH = frameHeight;
    setFrames(collection);
    if (keepOrigin && (origin->x != originX || origin->y != originY) &&
        !(originX == oldFrameW / 2 && originY == oldFrameH / 2))
        origin->set(originX, originY);
    // The layout's width is fractional for fixed fields; keep it exact.
    width = layout_.boxWidth;
    height = layout_.boxHeight;
}
