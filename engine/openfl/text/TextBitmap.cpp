/*
 * Rasterises laid-out text into a coverage buffer, then composites it with the style into a fresh
 * bitmap of the same size.
 */
#include "openfl/text/TextBitmap.h"

#include "openfl/display/BitmapData.h"

Ref<BitmapData> TextBitmap::render(const TextLayout& layout, const TextStyle& style, int margin) {
    TextCoverage coverage;
    TextRenderer::rasterise(layout, style, margin, coverage);
    auto bitmap = makeRef<BitmapData>(coverage.width, coverage.height, true, 0);
    TextRenderer::composite(coverage, style, bitmap->mutablePixels().data());
    return bitmap;
}
