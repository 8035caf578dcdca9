/*
 * Sizes a bitmap through its scale and adds it to the draw list as one node.
 */
#include "openfl/display/Bitmap.h"

#include <cmath>

#include "openfl/display/BitmapData.h"

double Bitmap::width() const { return bitmapData ? std::abs(bitmapData->width() * scaleX) : 0; }
double Bitmap::height() const { return bitmapData ? std::abs(bitmapData->height() * scaleY) : 0; }

void Bitmap::setWidth(double value) {
    // Width 50 on a 100 pixel image gives scaleX 0.5; an earlier mirroring is lost.
    if (bitmapData && bitmapData->width() > 0) scaleX = value / bitmapData->width();
}

void Bitmap::setHeight(double value) {
    if (bitmapData && bitmapData->height() > 0) scaleY = value / bitmapData->height();
}

void Bitmap::collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const {
    if (!bitmapData || bitmapData->disposed()) return;
    // The source rectangle stays empty, which means the whole bitmap.
    DisplayNode node;
    node.bitmap = bitmapData;
    node.world = world;
    node.color = color;
    node.smoothing = smoothing;
    out.push_back(std::move(node));
}
