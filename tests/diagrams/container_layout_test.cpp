// The display containers' arithmetic: flow and grid tiling, the optimal size, the window layout,
// the common font sizes of text panels and the bound on a stored item count.
#include "diagrams/container_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams;

TEST(ContainerLayout, FlowClosesARowWhenHalfAnItemNoLongerFitsAndStartsBelowTheLastItem) {
    // At width 200 the third item starts at 160, where the 40 px left are just half of its 80, so
    // it stays in the row and reaches to 240. The fourth would start past the edge and opens a new
    // row at 70, the height of the third.
    const std::vector<QSize> sizes{{80, 50}, {80, 60}, {80, 70}, {80, 40}, {30, 20}};
    const std::vector<QPoint> at = flowPositions(sizes, 200);
    const std::vector<QPoint> expected{{0, 0}, {80, 0}, {160, 0}, {0, 70}, {80, 70}};
    EXPECT_EQ(at, expected) << "the third reaches past 200; the next row starts below the third, not the tallest";
    EXPECT_TRUE(flowPositions({}, 200).empty());
    // An item wider than the area gets a row of its own.
    EXPECT_EQ(flowPositions({{300, 10}, {300, 10}}, 200), (std::vector<QPoint>{{0, 0}, {0, 10}}));
}

// The cells are listed row by row from the left, in the order gridCells returns them.
struct GridCase {
    int n;
    QSize area;
    std::vector<QRect> cells;
};

TEST(ContainerLayout, GridTakesColumnsAwayWhileCellsWouldBeTallerThanWideAndGivesTheRestToTheLastCells) {
    // Four items in 100 x 400 start with two columns, but cells of 50 x 200 are taller than wide,
    // so one column remains with cells of 100 x 100. Five in 1000 x 300 get three columns of 333,
    // and the pixel left over goes to the last column, 334 wide. A last row that isn't full keeps
    // the normal cell width.
    const std::vector<GridCase> cases = {
        {1, {300, 200}, {{0, 0, 300, 200}}},
        {3, {300, 200}, {{0, 0, 150, 100}, {150, 0, 150, 100}, {0, 100, 150, 100}}},
        {4, {100, 400}, {{0, 0, 100, 100}, {0, 100, 100, 100}, {0, 200, 100, 100}, {0, 300, 100, 100}}},
        {2, {100, 300}, {{0, 0, 100, 150}, {0, 150, 100, 150}}},
        {5, {1000, 300}, {{0, 0, 333, 150}, {333, 0, 333, 150}, {666, 0, 334, 150}, {0, 150, 333, 150},
                          {333, 150, 333, 150}}},
        {4, {400, 200}, {{0, 0, 200, 100}, {200, 0, 200, 100}, {0, 100, 200, 100}, {200, 100, 200, 100}}},
        {0, {300, 200}, {}},
    };
    for (const GridCase& c : cases)
        EXPECT_EQ(gridCells(c.n, QRect(QPoint(0, 0), c.area)), c.cells) << c.n << " in " << c.area.width() << "x"
                                                                        << c.area.height();
    // Cells start at the area's corner.
    EXPECT_EQ(gridCells(2, QRect(5, 7, 100, 300)).back(), QRect(5, 157, 100, 150));
}

TEST(ContainerLayout, GridShapeStartsWithAboutHalfTheItemsAsColumnsInTwoRows) {
    // Starts at two because a single item fills the area alone, in one row. The column count
    // rounds up: five items give three columns.
    for (int n = 2; n <= 12; ++n) {
        const GridShape g = gridShape(n, 10000, 100);  // so wide that no column is taken away
        EXPECT_EQ(g.cols, (n + 1) / 2) << n;
        EXPECT_EQ(g.rows, 2) << n;
    }
}

TEST(ContainerLayout, TheOptimalSizeAddsTheFrameHeaderAndSpeedBarToTheItemsExtent) {
    const std::vector<QRect> items{{0, 0, 150, 120}, {150, 0, 150, 100}};
    // The items reach to 300 x 120. The frame adds 18 to the width, and 15 plus the header of 20
    // to the height, which gives 318 x 155; the speed bar adds 27 more. Without items only these
    // additions remain.
    EXPECT_EQ(optimalContainerSize(items, 20, true), QSize(318, 182));
    EXPECT_EQ(optimalContainerSize(items, 20, false), QSize(318, 155));
    EXPECT_EQ(optimalContainerSize({}, 20, false), QSize(18, 35));
}

TEST(ContainerLayout, TheSpeedBarFrameAndItemAreaSitBelowTheHeaderInUnitsOfS) {
    // With S = 4 the side margins are 8 px, so the bar is 400 - 16 = 384 wide. The frame begins
    // where the bar ends, 23 + 26 = 49, and the scroll area lies one pixel inside it on each side.
    const ContainerGeometry with = containerGeometry(QRect(1, 22, 398, 277), QSize(400, 300), 4, 26);
    EXPECT_EQ(with.speedBar, QRect(8, 23, 384, 26));
    EXPECT_EQ(with.frame, QRect(QPoint(8, 49), QPoint(391, 291)));
    EXPECT_EQ(with.scrollArea, QRect(9, 50, 382, 241)) << "just inside the frame";
    const ContainerGeometry without = containerGeometry(QRect(1, 22, 398, 277), QSize(400, 300), 4, 0);
    // A bar height of 0 means no bar: its rectangle is null and the scroll area moves up to 23.
    EXPECT_TRUE(without.speedBar.isNull());
    EXPECT_EQ(without.scrollArea, QRect(9, 23, 382, 268));
}

TEST(ContainerLayout, PanelsShareTheSmallestFirstAndSecondSize) {
    // The two sizes are minimised separately, so the result may pair values of different panels:
    // 10 comes from the second and 18 from the third.
    EXPECT_EQ(commonFontSizes({{14, 20}, {10, 24}, {12, 18}}), std::make_pair(10, 18));
    EXPECT_EQ(commonFontSizes({}), std::make_pair(0, 0));
}

TEST(ContainerLayout, AStoredItemCountIsNeverNegativeNorMoreThanTheBytesHold) {
    // The arguments are the stored count, the bytes available and the size of one item. 1000 bytes
    // hold three whole items of 293, so 32767 is cut to 3, and a negative number of bytes holds
    // none.
    EXPECT_EQ(boundedItemCount(-3, 10000, 293), 0);
    EXPECT_EQ(boundedItemCount(2, 10000, 293), 2);
    EXPECT_EQ(boundedItemCount(32767, 1000, 293), 3);
    EXPECT_EQ(boundedItemCount(5, -4, 293), 0);
}

}  // namespace
