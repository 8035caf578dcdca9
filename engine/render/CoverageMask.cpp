/*
 * Works out which cells of an image may draw by scanning texel alpha and marking the cells a
 * visible texel lies in or touches. update clears the cells near the changed rows, marks them
 * again from the pixels, and recounts the blank ones for hasBlankCells. The pixels aren't kept, so
 * the caller passes the whole image each time.
 */
#include "render/CoverageMask.h"

#include <algorithm>

// With no columns or rows, drawsAt answers true everywhere.
void CoverageMask::clear() {
    cells_.clear();
    width_ = height_ = columns_ = rows_ = blankCells_ = 0;
}

// Ignores cells outside the grid, so update can pass neighbours such as column -1 unchecked.
void CoverageMask::mark(int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] = 1;
}

void CoverageMask::countBlank() {
    blankCells_ = static_cast<int>(std::count(cells_.begin(), cells_.end(), std::uint8_t{0}));
}

void CoverageMask::update(const std::uint32_t* argb, int width, int height, int top, int bottom) {
    if (!argb || width <= 0 || height <= 0) {
        clear();
        return;
    }
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        // Rounded up: a width of 100 gives 4 columns, the last one 4 texels wide.
        columns_ = (width + kCell - 1) / kCell;
        rows_ = (height + kCell - 1) / kCell;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
        top = 0;
        bottom = height;
    }
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    if (top == bottom) return;
    // A changed texel row also decides the cells of the rows beside it.
    const int firstRow = std::max(0, top - 1) / kCell;
    // bottom is exclusive, so it names the texel row just below the change. Rows [32, 64) give
    // cell rows 0 to 2.
    const int lastRow = std::min(height - 1, bottom) / kCell;
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(firstRow) * columns_,
              cells_.begin() + static_cast<std::ptrdiff_t>(lastRow + 1) * columns_, std::uint8_t{0});
    // Reads one texel row beyond the cleared cells on either side, as those texels can touch them.
    const int scanTop = std::max(0, firstRow * kCell - 1);
    const int scanBottom = std::min(height, (lastRow + 1) * kCell + 1);
    for (int y = scanTop; y < scanBottom; ++y) {
        const std::uint32_t* row = argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const int cellRow = y / kCell;
        // Texel row 64 also touches cell row 1, and row 63 touches cell row 2.
        const int rowFrom = cellRow - (y % kCell == 0 ? 1 : 0);
        const int rowTo = cellRow + (y % kCell == kCell - 1 ? 1 : 0);
        for (int column = 0; column < columns_; ++column) {
            const int x0 = column * kCell, x1 = std::min(width, x0 + kCell);
            std::uint32_t any = 0;
            // The combined alpha byte is 0 only when every texel's is.
            for (int x = x0; x < x1; ++x) any |= row[x];
            if ((any >> 24) == 0) continue;
            // A visible texel on the cell's edge keeps the cell beside it too.
            const int columnFrom = column - ((row[x0] >> 24) != 0 ? 1 : 0);
            const int columnTo = column + ((row[x1 - 1] >> 24) != 0 ? 1 : 0);
            for (int r = std::max(rowFrom, firstRow); r <= std::min(rowTo, lastRow); ++r)
                for (int c = columnFrom; c <= columnTo; ++c) mark(c, r);
        }
    }
    countBlank();
}
