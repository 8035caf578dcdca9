/*
 * Pairs a recorder of filled rectangles with a display object that emits them when its tree is
 * collected. beginFill has to come before drawRect, since each rectangle takes the fill that is
 * current at that moment.
 */
#pragma once
// A display object drawn with filled rectangles (overlay backgrounds).
#include <vector>

#include "core/Ref.h"

#include "openfl/DisplayObject.h"

class BitmapData;

class Graphics {
public:
    void beginFill(unsigned int rgb, double alpha = 1);
    void drawRect(double x, double y, double width, double height);
    void endFill() { filling_ = false; }
    // Drops the rectangles but leaves the current fill as it is.
    void clear() { rects_.clear(); }

    struct FilledRect {
        Rectangle area;
        unsigned int argb;
        Ref<BitmapData> pixel;  // 1×1 of the colour, stretched when drawn
    };
    const std::vector<FilledRect>& rects() const { return rects_; }

private:
    std::vector<FilledRect> rects_;
    unsigned int fill_ = 0;
    bool filling_ = false;
};

class Shape : public DisplayObject {
public:
    Graphics graphics;
    void collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const override;
};
