#include "flixel/text/FlxText.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "openfl/display/BitmapData.h"
#include "openfl/text/Font.h"

REFLECT_CLASS(FlxText, EngineClass::Text, FlxSprite) {
    c.property("text", &FlxText::text, &FlxText::setText);
    c.property("size", &FlxText::size, [](FlxText& t, int v) { t.setSize(v); });
    c.property("font", &FlxText::font, &FlxText::setFont);
    c.property("bold", &FlxText::bold, &FlxText::setBold);
    c.property("italic", &FlxText::italic, &FlxText::setItalic);
    c.property("alignment", &FlxText::alignment, &FlxText::setAlignment);
    c.property("color", [](FlxText& t) { return static_cast<std::int32_t>(t.color()); },
               [](FlxText& t, std::int32_t v) { t.setColor(static_cast<unsigned int>(v)); });
    c.property("borderColor", [](FlxText& t) { return static_cast<std::int32_t>(t.borderColor()); },
               [](FlxText& t, std::int32_t v) { t.setBorderColor(static_cast<unsigned int>(v)); });
    c.property("borderSize", &FlxText::borderSize, &FlxText::setBorderSize);
    c.property("borderStyle", [](FlxText& t) { return static_cast<int>(t.borderStyle()); },
               [](FlxText& t, int v) { t.setBorderStyle(static_cast<FlxTextBorderStyle>(std::clamp(v, 0, 3)), t.borderColor(), t.borderSize()); });
    c.property("fieldWidth", &FlxText::fieldWidth, &FlxText::setFieldWidth);
    c.property("wordWrap", &FlxText::wordWrap, &FlxText::setWordWrap);
    c.property("autoSize", &FlxText::autoSize, &FlxText::setAutoSize);
    c.method("setFormat", [](FlxText& t, const std::string& font, int size, std::int32_t color, const std::string& align) {
        t.setFormat(font, size, static_cast<unsigned int>(color), align, t.borderStyle(), t.borderColor());
        return t.self<FlxText>();
    }, {8, static_cast<std::int32_t>(0xFFFFFFFF), std::string("left")});
    c.method("setBorderStyle", [](FlxText& t, int style, std::int32_t color, double size) {
        t.setBorderStyle(static_cast<FlxTextBorderStyle>(std::clamp(style, 0, 3)), static_cast<unsigned int>(color), size);
    }, {0, 1.0});
}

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
