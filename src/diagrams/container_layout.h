#pragma once
// The arithmetic of the display-diagram containers (digital display, function panel, bar, statistics
// bar, text display, wind rose): where their items go (flow or grid tiling), the size that shows
// every item, the window layout of speed bar, frame and item area, the common font sizes of text
// panels, and how many item blocks a stored count may claim. Pure functions over sizes: the windows
// run them when sizes or items change, never while painting.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <utility>
#include <vector>

namespace diagrams {

// Flow tiling: items keep their sizes and are placed like words in a paragraph from (0, 0). A row
// is closed as soon as half of an item as wide as the one just placed would pass the right edge;
// the next row starts below that item (not below the row's tallest).
std::vector<QPoint> flowPositions(const std::vector<QSize>& itemSizes, int clientRight);

struct GridShape {
    int cols = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

// The grid for n >= 2 items in an area of width x height: about ceil(n/2) columns in 2 rows, then
// columns taken away while a cell would be taller than wide.
GridShape gridShape(int n, int width, int height);

// Grid tiling of n items into the client rectangle: one item takes it whole; otherwise cells row by
// row, the last column and the last row taking the remainders of the divisions.
std::vector<QRect> gridCells(int n, const QRect& client);

// `OptimalView`: the container's size that shows all item rectangles: the largest right edge + 18
// wide, the largest bottom edge + header + 42 (with speed bar) or + 15 (without) high.
QSize optimalContainerSize(const std::vector<QRect>& items, int headerHeight, bool withSpeedBar);

struct ContainerGeometry {
    QRect speedBar;    // empty without speed bar
    QRect frame;       // the sunken frame around the item area
    QRect scrollArea;  // the item area inside it
};

// The window layout below the header: inner is the window's rectangle inside its frame and below
// the header bar (only its top is used), size the window's size, s the layout unit DiaUnit3,
// speedBarHeight 0 without speed bar.
ContainerGeometry containerGeometry(const QRect& inner, QSize size, int s, int speedBarHeight);

// The smallest first and smallest second size of all panels (0, 0 without panels).
std::pair<int, int> commonFontSizes(const std::vector<std::pair<int, int>>& fits);

// The item count of a stored container: a negative count is 0, and no more items than the remaining
// bytes could hold at the smallest item block size.
int boundedItemCount(std::int16_t stored, std::int64_t bytesLeft, int smallestItemBlock);

}  // namespace diagrams
