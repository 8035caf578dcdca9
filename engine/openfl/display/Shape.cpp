/*
 * Records filled rectangles and later emits one display node for each, in the order they were
 * drawn.
 */
#include "openfl/display/Shape.h"

#include <algorithm>
#include <cmath>

#include "openfl/display/BitmapData.h"

void Graphics::beginFill(unsigned int rgb, double alpha) {
    // NaN is caught first because clamp would let it through. Alpha 0.5 gives 127.5, rounded to
    // 128, so the top byte becomes 0x80.
    unsigned int a = static_cast<unsigned int>(std::lround(std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0) * 255));
    fill_ = (a << 24) | (rgb & 0x00FFFFFF);
    filling_ = true;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (filling_ && width > 0 && height > 0)
        rects_.push_back({Rectangle(x, y, width, height), fill_, makeRef<BitmapData>(1, 1, true, fill_)});
}

void Shape::collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const {
    for (const Graphics::FilledRect& rect : graphics.rects()) {
        // A 1×1 bitmap of the fill colour, stretched over the rectangle.
        DisplayNode node;
        node.bitmap = rect.pixel;
        // Maps the unit square onto the area, so (1, 1) lands on (x + width, y + height) before
        // world applies.
        Matrix m(rect.area.width, 0, 0, rect.area.height, rect.area.x, rect.area.y);
        m.concat(world);
        node.world = m;
        node.color = color;
        out.push_back(std::move(node));
    }
}
