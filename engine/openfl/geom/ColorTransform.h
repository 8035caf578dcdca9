/*
 * Holds a multiplier and an offset for each colour channel and folds two such changes into one.
 * The default values change nothing.
 */
#pragma once
// Per-channel colour change: c' = c × multiplier + offset (offsets in 0..255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am), redOffset(ro),
          greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // Applies this transform, then second.
    void concat(const ColorTransform& second) {
        // The earlier offset is scaled by the second multiplier too: offset 10, then multiplier 2
        // and offset 5, gives 25. Offsets are updated before multipliers, so passing the object
        // itself as second still reads its old multipliers.
        redOffset = redOffset * second.redMultiplier + second.redOffset;
        greenOffset = greenOffset * second.greenMultiplier + second.greenOffset;
        blueOffset = blueOffset * second.blueMultiplier + second.blueOffset;
        alphaOffset = alphaOffset * second.alphaMultiplier + second.alphaOffset;
        redMultiplier *= second.redMultiplier;
        greenMultiplier *= second.greenMultiplier;
        blueMultiplier *= second.blueMultiplier;
        alphaMultiplier *= second.alphaMultiplier;
    }
    bool isIdentity() const {
        // Compares exactly, so a value that rounding has moved slightly off 1 or 0 doesn't count
        // as identity.
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
};
