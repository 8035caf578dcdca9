#pragma once
// Checkerboard sprites (editor grids).
#include "core/Ref.h"

class FlxSprite;
class BitmapData;

class FlxGridOverlay {
public:
    // Cell (row, col) is color1 when row + col is even, else color2; without
    // alternate every row starts with color1. Sizes -1 mean the game size.
    static Ref<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1, bool alternate = true,
                                 unsigned int color1 = 0xFFFFFFFF, unsigned int color2 = 0xFF000000);
    static Ref<BitmapData> createGrid(int cellWidth, int cellHeight, int width = -1, int height = -1,
                                      bool alternate = true, unsigned int color1 = 0xFFFFFFFF,
                                      unsigned int color2 = 0xFF000000);
};
