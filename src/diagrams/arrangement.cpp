/*
 * Works out integer positions for diagrams: tileBounds takes its cells from tileGrid and walks
 * them row by row, while nextPlace derives one position from the preceding diagram, with no state
 * kept between calls.
 */
#include "diagrams/arrangement.h"

namespace diagrams {

TileGrid tileGrid(int n) {
    if (n < 2)
        return {1, 1};
    const int m = n % 2 ? n + 1 : n;
    int c = m / 2;
    int r = m / c;
    while (c - r > 1) {
        ++r;
        c = m / r;
    }
    // Dividing m by r rounds down and can leave too few cells: n = 10 reaches 3 x 3, so a column
    // is added for 4 x 3.
    while (c * r < n)
        ++c;
    // Evens out added columns: for n = 14, 5 x 3 becomes 4 x 4, which still holds them all.
    if (c - r > 1) {
        ++r;
        --c;
    }
    return {c, r};
}

std::vector<PanelBounds> tileBounds(int n, const AreaRect& a) {
    std::vector<PanelBounds> out;
    if (n <= 0)
        return out;
    if (n == 1) {
        out.push_back({a.left, a.top, a.right - a.left, a.bottom - a.top});
        return out;
    }
    const TileGrid g = tileGrid(n);
    const int w = (a.right - a.left) / g.columns;
    const int h = (a.bottom - a.top) / g.rows;
    int x = a.left;
    int y = a.top;
    int column = 1;
    int row = 1;
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        // Taking the rest up to the edge absorbs the division remainder: width 101 in two columns
        // gives 50 and 51.
        PanelBounds b{x, y, (last || column == g.columns) ? a.right - x : w,
                      row == g.rows ? a.bottom - y : h};
        out.push_back(b);
        if (column < g.columns) {
            x += w;
            ++column;
        } else {
            ++row;
            y += h;
            column = 1;
            x = a.left;
        }
    }
    return out;
}

PanelBounds nextPlace(const PanelBounds* previous, int width, int height, const AreaRect& area) {
    PanelBounds b{area.left, area.top, width, height};
    if (!previous)
        return b;
    const int left = static_cast<std::int16_t>(previous->left + 20);
    const int top = static_cast<std::int16_t>(previous->top + 25);
    if (top + height > area.bottom || left + width > area.right)
        return b;
    b.left = left;
    b.top = top;
    return b;
}

}  // namespace diagrams
