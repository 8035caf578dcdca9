/*
 * Paints a two-colour cell pattern into a bitmap, which create wraps in a new sprite as a single
 * frame.
 */
#include "flixel/addons/display/FlxGridOverlay.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

Ref<BitmapData> FlxGridOverlay::createGrid(int cellWidth, int cellHeight, int width, int height, bool alternate,
                                           unsigned int color1, unsigned int color2) {
    if (width < 0) width = FlxG::width;
    if (height < 0) height = FlxG::height;
    // A cell size of 0 would keep the loops below from ever ending.
    cellWidth = std::max(1, cellWidth);
    cellHeight = std::max(1, cellHeight);
    // The bitmap starts filled with color1, so just the color2 cells need painting.
    auto bitmap = makeRef<BitmapData>(width, height, true, color1);
    // Cells that begin inside the bitmap count: width 100 with 30 px cells gives 4 columns, the
    // last starting at 90.
    for (int row = 0; row * cellHeight < bitmap->height(); ++row)
        for (int col = 0; col * cellWidth < bitmap->width(); ++col) {
            bool first = alternate ? (row + col) % 2 == 0 : col % 2 == 0;
            if (!first) bitmap->fillRect(Rectangle(col * cellWidth, row * cellHeight, cellWidth, cellHeight), color2);
        }
    return bitmap;
}

Ref<FlxSprite> FlxGridOverlay::create(int cellWidth, int cellHeight, int width, int height, bool alternate,
                                      unsigned int color1, unsigned int color2) {
    auto sprite = makeRef<FlxSprite>();
    sprite->loadGraphic(createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2), false, 0, 0,
                        true);
    return sprite;
}
