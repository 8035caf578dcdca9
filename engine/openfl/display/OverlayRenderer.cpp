/*
 * Turns a display tree into textured quads. The root's drawing hooks run first, then the tree is
 * flattened into a list of nodes, and each node yields one DrawItem with transformed corners,
 * texture coordinates and a colour change. The node list is a member emptied at both ends of a
 * draw, so its capacity carries over between frames.
 */
#include "openfl/display/OverlayRenderer.h"

#include <algorithm>
#include <vector>

#include "openfl/DisplayObject.h"
#include "openfl/display/BitmapData.h"
#include "render/Renderer.h"

void OverlayRenderer::draw(Renderer& renderer, const Ref<DisplayObject>& root) {
    if (!root || !root->visible) return;
    // Custom drawing hooks first, then the bitmaps of the tree.
    root->render();
    nodes_.clear();
    root->collect(Matrix(), ColorTransform(), nodes_);
    for (const DisplayNode& node : nodes_) {
        const BitmapData& bitmap = *node.bitmap;
        Rectangle src = node.source.isEmpty() ? bitmap.rect() : node.source;
        // At least 1, so a bitmap of size zero can't cause a division by zero below.
        const double tw = std::max(1, bitmap.width()), th = std::max(1, bitmap.height());
        DrawItem item;
        item.bitmap = node.bitmap;
        const double corners[4][2] = {{0, 0}, {src.width, 0}, {src.width, src.height}, {0, src.height}};
        for (int i = 0; i < 4; ++i) {
            // Only the source's size goes through the world transform; its position goes into the
            // texture coordinates. A source at x 16, 32 wide, in a bitmap 64 wide gives 0.25 to
            // 0.75.
            Point p = node.world.transformPoint(Point(corners[i][0], corners[i][1]));
            item.quad[static_cast<std::size_t>(i)] = {static_cast<float>(p.x), static_cast<float>(p.y),
                                                      static_cast<float>((src.x + corners[i][0]) / tw),
                                                      static_cast<float>((src.y + corners[i][1]) / th)};
        }
        const ColorTransform& c = node.color;
        item.red = static_cast<float>(c.redMultiplier);
        item.green = static_cast<float>(c.greenMultiplier);
        item.blue = static_cast<float>(c.blueMultiplier);
        item.alpha = static_cast<float>(std::clamp(c.alphaMultiplier, 0.0, 1.0));
        item.redOffset = static_cast<float>(c.redOffset);
        item.greenOffset = static_cast<float>(c.greenOffset);
        item.blueOffset = static_cast<float>(c.blueOffset);
        item.alphaOffset = static_cast<float>(c.alphaOffset);
        item.smoothing = node.smoothing;
        // A positive alpha offset can make an item visible even when its multiplier is 0.
        if (item.alpha > 0 || item.alphaOffset > 0) renderer.draw(item);
    }
    // Emptied, not freed: the frame's bitmaps are not kept alive by it.
    nodes_.clear();
}
