#pragma once
// Which square cells of an image hold anything that draws: a cell is blank
// when every texel in it, and every texel touching it, has alpha 0. The
// renderer leaves the blank cells of large pictures out of their quads, so
// the wide transparent parts of stage scenery and character sheets cost no
// fragments; a texel touching a blank cell is transparent, so neither nearest
// nor linear sampling inside a left-out cell could have drawn anything.
#include <cstdint>
#include <vector>

class CoverageMask {
public:
    // Cell side in texels.
    static constexpr int kCell = 32;

    // No cell known blank (the whole image draws).
    void clear();
    // Rows [top, bottom) of straight ARGB pixels (width × height, row by row)
    // changed: the cells they touch are worked out again. The first call for
    // an image of a new size reads every row.
    void update(const std::uint32_t* argb, int width, int height, int top, int bottom);

    // True when some cell is known blank.
    bool hasBlankCells() const { return blankCells_ > 0; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // True when the cell at (column, row) may draw; cells outside the mask may.
    bool drawsAt(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return true;
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(column)] != 0;
    }

private:
    void mark(int column, int row);
    void countBlank();

    std::vector<std::uint8_t> cells_;
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int blankCells_ = 0;
};
