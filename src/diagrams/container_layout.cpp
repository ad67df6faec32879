/*
 * Works out where container items go and how large the parts of a container window are, from plain
 * numbers and without stored state. gridCells takes its columns, rows and cell size from gridShape
 * and turns them into rectangles; the other functions stand alone. Sizes are whole pixels, so
 * divisions leave remainders that gridCells hands to the last column and row.
 */
#include "diagrams/container_layout.h"

#include <algorithm>
#include <cmath>

namespace diagrams {

std::vector<QPoint> flowPositions(const std::vector<QSize>& itemSizes, int clientRight) {
    std::vector<QPoint> positions;
    positions.reserve(itemSizes.size());
    int x = 0;
    int y = 0;
    for (const QSize& size : itemSizes) {
        positions.emplace_back(x, y);
        x += size.width();
        // With clientRight 250 and items 100 wide, the third item starts at 200 and ends at 300;
        // the row closes only after it. An item may therefore reach past the right edge.
        if (x + size.width() / 2 > clientRight) {
            x = 0;
            y += size.height();
        }
    }
    return positions;
}

GridShape gridShape(int n, int width, int height) {
    GridShape g;
    // The zero shape must not be used as a divisor; gridCells handles zero and one item before it
    // calls here.
    if (n < 2)
        return g;
    // An odd count is rounded up to even first: 5 items give m = 6, so 3 columns and 2 rows with
    // one cell left over.
    const int m = n % 2 == 1 ? n + 1 : n;
    int cols = static_cast<int>(std::nearbyint(m / 2.0 + 0.1));
    int rows = m / cols;
    while (rows - cols > 1) {
        ++cols;
        rows = m / cols;
    }
    while (cols * rows < n)
        ++rows;
    if (rows - cols > 1) {
        --rows;
        ++cols;
    }
    int cw = width / cols;
    int ch = height / rows;
    // Four items in 100 x 300 start as 2 x 2 with cells of 50 x 150, then become one column of
    // four cells of 100 x 75. The row count is rounded up so that every item keeps a cell, and one
    // column is the limit even if its cells stay tall.
    while (cw < ch && cols > 1) {
        --cols;
        rows = n / cols + (n % cols != 0 ? 1 : 0);
        cw = width / cols;
        ch = height / rows;
    }
    return {cols, rows, cw, ch};
}

std::vector<QRect> gridCells(int n, const QRect& client) {
    std::vector<QRect> cells;
    const int left = client.left();
    const int top = client.top();
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width.
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    if (n <= 0)
        return cells;
    if (n == 1) {
        cells.emplace_back(left, top, right - left, bottom - top);
        return cells;
    }
    const GridShape g = gridShape(n, right - left, bottom - top);
    int x = left;
    int y = top;
    int col = 1;
    int row = 1;
    for (int i = 0; i < n; ++i) {
        // A width of 100 in three columns gives 33, 33 and 34, leaving no gap at the right edge.
        const int w = col == g.cols ? right - x : g.cellWidth;
        const int h = row == g.rows ? bottom - y : g.cellHeight;
        cells.emplace_back(x, y, w, h);
        if (col < g.cols) {
            x += g.cellWidth;
            ++col;
        } else {
            ++row;
            y += g.cellHeight;
            col = 1;
            x = left;
        }
    }
    return cells;
}

QSize optimalContainerSize(const std::vector<QRect>& items, int headerHeight, bool withSpeedBar) {
    int right = 0;
    int bottom = 0;
    for (const QRect& r : items) {
        right = std::max(right, r.left() + r.width());
        bottom = std::max(bottom, r.top() + r.height());
    }
    return {right + 18, bottom + headerHeight + (withSpeedBar ? 42 : 15)};
}

ContainerGeometry containerGeometry(const QRect& inner, QSize size, int s, int speedBarHeight) {
    ContainerGeometry g;
    int top = inner.top();
    if (speedBarHeight > 0) {
        g.speedBar = QRect(2 * s, top + 1, size.width() - 4 * s, speedBarHeight);
        top += speedBarHeight + 1;
    }
    // The frame runs from (2s, top) to (width - 2s, height - 2s), right and bottom exclusive.
    g.frame = QRect(QPoint(2 * s, top), QPoint(size.width() - 2 * s - 1, size.height() - 2 * s - 1));
    // The area sits one pixel inside the frame on each side: with s = 3 and width 200 the frame is
    // 188 wide and the area 186.
    g.scrollArea = QRect(2 * s + 1, top + 1, size.width() - 4 * s - 2, size.height() - top - 2 * s - 2);
    return g;
}

std::pair<int, int> commonFontSizes(const std::vector<std::pair<int, int>>& fits) {
    if (fits.empty())
        return {0, 0};
    std::pair<int, int> sizes = fits.front();
    for (const auto& [first, second] : fits) {
        // Both minima are taken separately, so (12, 8) and (10, 9) give (10, 8), a pair that no
        // panel reported.
        sizes.first = std::min(sizes.first, first);
        sizes.second = std::min(sizes.second, second);
    }
    return sizes;
}

int boundedItemCount(std::int16_t stored, std::int64_t bytesLeft, int smallestItemBlock) {
    if (stored <= 0 || smallestItemBlock <= 0)
        return 0;
    // A stored count of 500 with 1000 bytes left and blocks of at least 40 bytes is cut to 25.
    const std::int64_t room = std::max<std::int64_t>(bytesLeft, 0) / smallestItemBlock;
    return static_cast<int>(std::min<std::int64_t>(stored, room));
}

}  // namespace diagrams
