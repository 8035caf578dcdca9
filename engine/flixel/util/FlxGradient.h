#pragma once
// Sprites and bitmaps filled with a linear gradient through evenly spaced colours.
#include <vector>

#include "core/Ref.h"

class BitmapData;
class FlxSprite;

class FlxGradient {
public:
    // rotation 90: first colour at the top, last at the bottom; 0: left to
    // right (180 and 270 reverse them). Each chunk of chunkSize rows (or
    // columns) has one colour; without interpolate each stop's colour is flat.
    static Ref<FlxSprite> createGradientFlxSprite(int width, int height, const std::vector<unsigned int>& colors,
                                                  int chunkSize = 1, int rotation = 90, bool interpolate = true);
    static Ref<BitmapData> createGradientBitmapData(int width, int height, const std::vector<unsigned int>& colors,
                                                    int chunkSize = 1, int rotation = 90, bool interpolate = true);
    // The colour at t in 0..1 across the stops (per channel A, R, G, B).
    static unsigned int colorAt(const std::vector<unsigned int>& colors, double t, bool interpolate = true);
};
