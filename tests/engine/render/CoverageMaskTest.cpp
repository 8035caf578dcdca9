// The blank cells of an image: a cell draws when a texel in it, or touching
// it, is visible; rewritten rows decide their cells (and the rows beside
// them) again.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "render/CoverageMask.h"

namespace {

constexpr int W = 95, H = 63;  // 3 × 2 cells, the last ones cut short

using Cells = std::set<std::pair<int, int>>;

Cells drawing(const CoverageMask& mask) {
    Cells out;
    for (int row = 0; row < mask.rows(); ++row)
        for (int column = 0; column < mask.columns(); ++column)
            if (mask.drawsAt(column, row)) out.insert({column, row});
    return out;
}

TEST(CoverageMask, ACellDrawsWhenATexelInItOrTouchingItIsVisible) {
    struct Case {
        int x, y;
        std::uint32_t argb;
        Cells cells;
    };
    const Case cases[] = {
        {40, 10, 0xFF102030, {{1, 0}}},
        {40, 10, 0x01000000, {{1, 0}}},  // barely visible still counts
        {31, 10, 0x80FFFFFF, {{0, 0}, {1, 0}}},
        {32, 10, 0x80FFFFFF, {{0, 0}, {1, 0}}},
        {40, 31, 0x80FFFFFF, {{1, 0}, {1, 1}}},
        {32, 31, 0x80FFFFFF, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {63, 32, 0x80FFFFFF, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {94, 62, 0xFFFFFFFF, {{2, 1}}},  // the image's own corner
        {0, 0, 0xFFFFFFFF, {{0, 0}}},
        {50, 50, 0x00FFFFFF, {}},  // colour without alpha draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::vector<std::uint32_t> pixels(W * H, 0);
        pixels[c.y * W + c.x] = c.argb;
        CoverageMask mask;
        mask.update(pixels.data(), W, H, 0, H);
        EXPECT_EQ(mask.columns(), 3);
        EXPECT_EQ(mask.rows(), 2);
        EXPECT_EQ(drawing(mask), c.cells);
        EXPECT_TRUE(mask.hasBlankCells());
    }
}

TEST(CoverageMask, RewrittenRowsDecideTheirCellsAndTheRowsBesideThemAgain) {
    std::vector<std::uint32_t> pixels(W * H, 0);
    pixels[10 * W + 40] = 0xFFFFFFFF;
    CoverageMask mask;
    mask.update(pixels.data(), W, H, 0, H);
    ASSERT_EQ(drawing(mask), (Cells{{1, 0}}));

    // Row 32 is the first of the second cell row and touches the first.
    pixels[10 * W + 40] = 0;
    mask.update(pixels.data(), W, H, 10, 11);
    EXPECT_EQ(drawing(mask), Cells{});
    pixels[32 * W + 5] = 0xFFFFFFFF;
    mask.update(pixels.data(), W, H, 32, 33);
    EXPECT_EQ(drawing(mask), (Cells{{0, 0}, {0, 1}}));
    pixels[32 * W + 5] = 0;
    mask.update(pixels.data(), W, H, 32, 33);
    EXPECT_EQ(drawing(mask), Cells{});

    // Rows out of the image are ignored; a new size reads every row.
    mask.update(pixels.data(), W, H, -5, 0);
    mask.update(pixels.data(), W, H, H, H + 9);
    EXPECT_EQ(drawing(mask), Cells{});
    std::vector<std::uint32_t> wide(200 * 10, 0xFF000000);
    mask.update(wide.data(), 200, 10, 3, 4);
    EXPECT_EQ(mask.columns(), 7);
    EXPECT_FALSE(mask.hasBlankCells());
}

TEST(CoverageMask, AClearedMaskKnowsNoBlankCell) {
    CoverageMask mask;
    EXPECT_FALSE(mask.hasBlankCells());
    std::vector<std::uint32_t> pixels(W * H, 0);
    mask.update(pixels.data(), W, H, 0, H);
    EXPECT_TRUE(mask.hasBlankCells());
    mask.clear();
    EXPECT_FALSE(mask.hasBlankCells());
    EXPECT_TRUE(mask.drawsAt(0, 0));
    EXPECT_TRUE(mask.drawsAt(-1, 99));
}

}  // namespace
