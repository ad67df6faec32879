#pragma once
// The arithmetic of the diagram manager's arrangements: the tile grid, the bounds of tiled and
// cascaded diagrams and the place of a new diagram. Rectangles are AreaRect (right and bottom
// outside); bounds are PanelBounds.

#include "diagrams/drag_rules.h"

#include <cstdint>
#include <vector>

namespace diagrams {

// The arrangement state of the manager.
enum class Arrangement : std::uint8_t { None = 0, Tiled = 1, Cascaded = 2, Enlarged = 3 };

struct TileGrid {
    int columns = 1;
    int rows = 1;
    bool operator==(const TileGrid&) const = default;
};

// The columns and rows for n >= 2 visible diagrams (1 gives 1 x 1).
TileGrid tileGrid(int n);

// The bounds of n visible diagrams tiled over the area, in list order: cells of (width div c) x
// (height div r); the last diagram and those of the last column reach the right edge, those of the
// last row the bottom edge.
std::vector<PanelBounds> tileBounds(int n, const AreaRect& area);

// The place of a diagram after the one before it (`previous`): 20 right and 25 down (16-bit), or the
// area's top-left when it would cross the area's right or bottom edge with the given size; the
// area's top-left when there is none before it.
PanelBounds nextPlace(const PanelBounds* previous, int width, int height, const AreaRect& area);

}  // namespace diagrams
