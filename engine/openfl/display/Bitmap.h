#pragma once
// A display object showing a BitmapData (the video frame, baked atlas parts).
#include "openfl/DisplayObject.h"

class BitmapData;

enum class PixelSnapping { NEVER, AUTO, ALWAYS };

class Bitmap : public DisplayObject {
public:
    Ref<BitmapData> bitmapData;
    PixelSnapping pixelSnapping;
    bool smoothing;

    explicit Bitmap(Ref<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
                    bool smoothing = false)
        : bitmapData(std::move(bitmapData)), pixelSnapping(pixelSnapping), smoothing(smoothing) {}

    // Displayed size; setting it scales the bitmap.
    double width() const;
    double height() const;
    void setWidth(double value);
    void setHeight(double value);

    void collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const override;
};
