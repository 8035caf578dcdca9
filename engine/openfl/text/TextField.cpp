/*
 * Renders the text to a bitmap when something that affects its look has changed; measuring and
 * drawing share that bitmap, so asking for a width can itself trigger the rendering.
 */
#include "openfl/text/TextField.h"

#include "openfl/display/BitmapData.h"
#include "openfl/text/Font.h"
#include "openfl/text/TextBitmap.h"
#include "render/TextRenderer.h"

const Ref<BitmapData>& TextField::rendered() const {
    unsigned int rgb = colorSet_ ? textColor : defaultTextFormat.color;
    // The separator keeps neighbouring parts apart: font "a1" at size 2 and font "a" at size 12
    // get different keys.
    std::string key = defaultTextFormat.font + "\x1f" + std::to_string(defaultTextFormat.size) + "\x1f" +
                      std::to_string(rgb) + "\x1f" + text;
    if (cache_ && key == cachedKey_) return cache_;
    TextStyle style;
    style.fontFile = Font::resolve(defaultTextFormat.font);
    style.size = defaultTextFormat.size;
    // Forces full opacity: 0x123456 becomes 0xFF123456.
    style.color = 0xFF000000u | (rgb & 0x00FFFFFF);
    cache_ = TextBitmap::render(TextRenderer::layout(text, style), style, 0);
    cachedKey_ = key;
    return cache_;
}

double TextField::width() const { return rendered()->width(); }
double TextField::height() const { return rendered()->height(); }

void TextField::collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const {
    if (text.empty()) return;
    DisplayNode node;
    node.bitmap = rendered();
    node.world = world;
    node.color = color;
    node.smoothing = true;
    out.push_back(std::move(node));
}
