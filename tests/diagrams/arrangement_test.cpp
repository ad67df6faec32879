/*
 * Checks the geometry of diagram panels with plain rectangles, without a window. For tiling,
 * tileGrid chooses the grid for a number of diagrams and tileBounds returns one cell for each of
 * them. For free placing, nextPlace works out a panel's place from the previous one, so each
 * result is fed into the next call.
 */
#include "diagrams/arrangement.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams;

TEST(Arrangement, TileGridsForOneToSixteenDiagrams) {
    const TileGrid expected[] = {{1, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {3, 2}, {3, 3}, {3, 3},
                                 {3, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(tileGrid(n), expected[n - 1]) << n;
        const std::vector<PanelBounds> cells = tileBounds(n, {0, 0, 800, 600});
        ASSERT_EQ(static_cast<int>(cells.size()), n);
        int covered = 0;
        for (const PanelBounds& b : cells) {
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.left + b.width, 800);
            EXPECT_LE(b.top + b.height, 600);
            covered += b.width * b.height;
        }
        // The cells must add up to all 480000 pixels, so what an integer division leaves over has
        // to go into a cell: 800 / 3 leaves 2.
        EXPECT_EQ(covered, 800 * 600) << "the cells of " << n << " diagrams cover the area";
    }
}

TEST(Arrangement, TheLastOfThreeSpansTheSecondRowAndTheLastColumnReachesTheEdge) {
    const std::vector<PanelBounds> three = tileBounds(3, {10, 20, 811, 621});
    ASSERT_EQ(three.size(), 3u);
    // The area is given by its edges, not its size: 811 - 10 = 801 wide, split into 400 and 401.
    EXPECT_EQ(three[0], (PanelBounds{10, 20, 400, 300}));
    EXPECT_EQ(three[1], (PanelBounds{410, 20, 401, 300}));
    EXPECT_EQ(three[2], (PanelBounds{10, 320, 801, 301}));
    const std::vector<PanelBounds> one = tileBounds(1, {0, 0, 800, 600});
    EXPECT_EQ(one[0], (PanelBounds{0, 0, 800, 600}));
}

TEST(Arrangement, PlacesStepTwentyAndTwentyFiveAndRestartAtTheEdge) {
    const AreaRect area{5, 7, 505, 357};
    PanelBounds place = nextPlace(nullptr, 450, 200, area);
    EXPECT_EQ(place, (PanelBounds{5, 7, 450, 200}));
    place = nextPlace(&place, 450, 200, area);
    // 5 + 20 = 25 and 7 + 25 = 32.
    EXPECT_EQ(place, (PanelBounds{25, 32, 450, 200}));
    place = nextPlace(&place, 450, 200, area);
    EXPECT_EQ(place, (PanelBounds{45, 57, 450, 200}));
    place = nextPlace(&place, 450, 200, area);  // 65 + 450 > 505: back to the top-left
    EXPECT_EQ(place, (PanelBounds{5, 7, 450, 200}));
    const PanelBounds low{5, 150, 100, 200};
    EXPECT_EQ(nextPlace(&low, 100, 200, area), (PanelBounds{5, 7, 100, 200}));  // 175 + 200 > 357
}

}  // namespace
