#include "flixel/text/FlxText.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Math.h"
#include "core/Trace.h"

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
    style_.fieldWidth = std::isfinite(fieldWidth) ? std::max(0.0, fieldWidth) : 0;
    style_.fontFile = Font::resolve("");
    antialiasing = true;
    ready_ = true;
    relayout();
    // A new text has its graphic at once; later changes wait for the draw.
    paint();
}

void FlxText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void FlxText::setSize(int size) {
    size = std::max(1, size);
    if (size == style_.size) return;
    style_.size = size;
    relayout();
}

void FlxText::setFont(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    std::string file = Font::resolve(font);
    if (file == style_.fontFile) return;
    style_.fontFile = std::move(file);
    relayout();
}

void FlxText::setFontUnopened(const std::string& font) {
    font_ = font;
    std::string file = Font::resolve({});
    if (file == style_.fontFile) return;
    style_.fontFile = std::move(file);
    relayout();
}

void FlxText::setBold(bool bold) {
    if (bold == style_.bold) return;
    style_.bold = bold;
    relayout();
}

void FlxText::setItalic(bool italic) {
    if (italic == style_.italic) return;
    style_.italic = italic;
    relayout();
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
    const TextStyle::Align align = lower == "center" ? TextStyle::Align::CENTER
                                   : lower == "right" ? TextStyle::Align::RIGHT
                                                      : TextStyle::Align::LEFT;
    if (align == style_.align) return;
    style_.align = align;
    relayout();
}

void FlxText::setColor(unsigned int argb) {
    argb |= 0xFF000000u;
    if (argb == style_.color) return;
    style_.color = argb;
    markColor();
}

void FlxText::setBorderStyle(FlxTextBorderStyle style, unsigned int color, double size, double quality) {
    (void)quality;
    const auto border = static_cast<TextStyle::Border>(style);
    if (border != style_.border) {
        style_.border = border;
        markCoverage();
    }
    setBorderColor(color);
    setBorderSize(size);
}

void FlxText::setBorderColor(unsigned int argb) {
    if (argb == style_.borderColor) return;
    style_.borderColor = argb;
    markColor();
}

void FlxText::setBorderSize(double size) {
    size = std::isnan(size) ? 1 : size;
    if (size == style_.borderSize) return;
    style_.borderSize = size;
    if (style_.border != TextStyle::Border::NONE) markCoverage();
}

void FlxText::setFieldWidth(double width) {
    width = std::isfinite(width) ? std::max(0.0, width) : 0;
    if (width == style_.fieldWidth) return;
    style_.fieldWidth = width;
    relayout();
}

void FlxText::setWordWrap(bool wrap) {
    if (wrap == style_.wordWrap) return;
    style_.wordWrap = wrap;
    relayout();
}

void FlxText::setAutoSize(bool autoSize) {
    if (autoSize)
        setFieldWidth(0);
    else if (style_.fieldWidth <= 0)
        setFieldWidth(layout_.boxWidth);  // the field stops growing at its present width
}

FlxText& FlxText::setFormat(const std::string& font, int size, unsigned int color, const std::string& alignment,
                            FlxTextBorderStyle borderStyle, unsigned int borderColor, bool embeddedFont) {
    (void)embeddedFont;
    // One measurement for all of it.
    ready_ = false;
    setFont(font);
    setSize(size);
    setColor(color);
    setAlignment(alignment);
    setBorderStyle(borderStyle, borderColor, style_.borderSize);
    ready_ = true;
    if (coverageDirty_) relayout();
    return *this;
}

Ref<BitmapData> FlxText::pixels() const {
    if (dirty()) const_cast<FlxText*>(this)->paint();
    return FlxSprite::pixels();
}

void FlxText::draw() {
    if (dirty()) paint();
    FlxSprite::draw();
}

void FlxText::regenerate() {
    if (dirty()) paint();
}

void FlxText::caretStops(std::vector<double>& out) const {
    static const std::u32string none;
    TextRenderer::penStops(layout_.lines.empty() ? none : layout_.lines.front().text, style_, out);
}

void FlxText::relayout() {
    markCoverage();
    if (!ready_ || destroyed()) return;
    TextRenderer::layout(text_, style_, layout_);
    // A centred origin stays centred; one the game chose is kept.
    const bool centred = !frame || (origin->x == frameWidth / 2.0 && origin->y == frameHeight / 2.0);
    frameWidth = Math::ceil(layout_.boxWidth);
    frameHeight = Math::ceil(layout_.boxHeight);
    // The layout's width is fractional for fixed fields; keep it exact.
    width = layout_.boxWidth;
    height = layout_.boxHeight;
    if (centred) centerOrigin();
}

void FlxText::paint() {
    if (!ready_ || destroyed()) return;
    const int margin = TextRenderer::borderMargin(style_);
    const int frameW = Math::ceil(layout_.boxWidth);
    const int frameH = Math::ceil(layout_.boxHeight);
    const double bitmapW = static_cast<double>(frameW) + 2.0 * margin;
    const double bitmapH = static_cast<double>(frameH) + 2.0 * margin;

    // Sprite geometry belongs to the measurement, not to the new pixels.
    const double keepW = width, keepH = height, originX = origin->x, originY = origin->y;
    auto replaceFrames = [&](const Ref<FlxFramesCollection>& collection) {
        setFrames(collection);
        frameWidth = frameW;
        frameHeight = frameH;
        width = keepW;
        height = keepH;
        origin->set(originX, originY);
    };

    if (coverageDirty_) {
        if (!BitmapData::sizeAllowed(bitmapW, bitmapH)) {
            Log::engine("text too large to draw (" + std::to_string(static_cast<long long>(bitmapW)) + "x" +
                        std::to_string(static_cast<long long>(bitmapH)) + "), shown without a graphic");
            coverage_ = {};
            replaceFrames(nullptr);
            coverageDirty_ = colorDirty_ = false;
            return;
        }
        TextRenderer::rasterise(layout_, style_, margin, coverage_);
    }

    Ref<BitmapData> bitmap = graphic ? graphic->bitmap : nullptr;
    const bool reuse = bitmap && !bitmap->disposed() && frame && bitmap->width() == coverage_.width &&
                       bitmap->height() == coverage_.height && frame->offset.x == -margin &&
                       static_cast<int>(frame->sourceSize.x) == frameW &&
                       static_cast<int>(frame->sourceSize.y) == frameH;
    if (!reuse) {
        bitmap = makeRef<BitmapData>(coverage_.width, coverage_.height, true, 0);
        auto newGraphic = makeRef<FlxGraphic>("", bitmap);
        newGraphic->unique = true;
        // The frame is the text box; the bitmap around it holds the borders.
        auto collection = makeRef<FlxFramesCollection>(newGraphic);
        auto textFrame = makeRef<FlxFrame>(newGraphic);
        textFrame->frame = Rectangle(0, 0, bitmap->width(), bitmap->height());
        textFrame->sourceSize = Point(frameW, frameH);
        textFrame->offset = Point(-margin, -margin);
        collection->pushFrame(textFrame);
        replaceFrames(collection);
    }
    if (!bitmap->disposed()) TextRenderer::composite(coverage_, style_, bitmap->mutablePixels().data());
    coverageDirty_ = colorDirty_ = false;
}
