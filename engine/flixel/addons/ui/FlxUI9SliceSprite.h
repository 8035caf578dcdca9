#pragma once
// A box drawn from a small image cut into nine parts at columns x1, x2 and
// rows y1, y2 (slice9 = [x1, y1, x2, y2], pixel positions in the image): the
// corners unscaled, the edges stretched along their side, the centre both
// ways (tile: repeated instead of stretched). Nearest pixels are used, so
// smooth is kept for the interface only.
#include <array>
#include <string>
#include <vector>

#include "flixel/FlxSprite.h"
#include "openfl/geom/Rectangle.h"

class FlxUI9SliceSprite : public FlxSprite {
public:
    // graphicId: an image id (see FlxUIAssets); a missing image gives a flat face.
    FlxUI9SliceSprite(double x, double y, const std::string& graphicId, const Rectangle& rect,
                      const std::vector<int>& slice9 = {}, bool tile = false, bool smooth = false);
    FlxUI9SliceSprite(double x, double y, const Ref<BitmapData>& source, const Rectangle& rect,
                      const std::vector<int>& slice9 = {}, bool tile = false, bool smooth = false);

    // Rebuilds the box at the new size.
    void resize(double width, double height);

    // The box of source's area drawn width × height (sizes are kept to
    // 1..BitmapData::maxSide(); a grid outside the area is clamped to it
    // with a trace line naming what, unless traceClamp is false).
    static Ref<BitmapData> render(const BitmapData& source, const Rectangle& area, double width, double height,
                                  const std::vector<int>& slice9, bool tile, const std::string& what = "",
                                  bool traceClamp = true);

    bool tile = false;
    bool smooth = false;

private:
    void rebuild(double width, double height);

    Ref<BitmapData> source_;
    std::string sourceName_;
    std::vector<int> slice9_;
    // A bad grid is traced for the first build only, not at every resize.
    bool built_ = false;
};
