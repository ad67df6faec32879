#include "diagrams/visual/band_plan.h"

#include <gtest/gtest.h>

namespace diagrams::visual {
namespace {

TEST(PictureBands, AThousandRowPictureIn29BandsOf34ThenTheLast14Rows) {
    const auto bands = pictureBands(3000, 1000, 1000);
    ASSERT_TRUE(bands);
    ASSERT_EQ(bands->size(), 30u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ((*bands)[static_cast<std::size_t>(i)], (PictureBand{34 * i, 34, 34 * i, 34})) << i;
    }
    // The last band reaches the picture's last row: 986..999 into the last 14 destination rows.
    EXPECT_EQ(bands->back(), (PictureBand{986, 14, 986, 14}));
}

TEST(PictureBands, EachSourceRowIsDrawnOnceIntoADestinationOfThePicturesSize) {
    for (const auto& [rowBytes, height] : std::vector<std::pair<std::int64_t, int>>{{3000, 1000}, {24000, 6000}, {12, 7}, {4, 1}}) {
        const auto bands = pictureBands(rowBytes, height, height);
        ASSERT_TRUE(bands) << height;
        int next = 0;
        for (const PictureBand& band : *bands) {
            EXPECT_EQ(band.firstSourceRow, next);
            EXPECT_EQ(band.destinationTop, next);
            EXPECT_EQ(band.sourceRows, band.destinationRows);
            next += band.sourceRows;
        }
        EXPECT_EQ(next, height);
    }
}

TEST(PictureBands, ARowFillingTheBandStillTakesTwoRowsAndASmallDestinationIsRefused) {
    const auto wide = pictureBands(200000, 50, 50);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->front(), (PictureBand{0, 2, 0, 2}));
    EXPECT_EQ(wide->size(), 25u);
    // Half the height: 29 bands of 34 source rows into 17, then 986..999 into the last 7.
    const auto half = pictureBands(3000, 1000, 500);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->front(), (PictureBand{0, 17, 0, 34}));
    EXPECT_EQ(half->back(), (PictureBand{493, 7, 986, 14}));
    // A one-row picture is one band; a destination lower than a band is refused.
    EXPECT_EQ(pictureBands(3000, 1, 1)->size(), 1u);
    EXPECT_FALSE(pictureBands(3000, 1000, 1));
    EXPECT_FALSE(pictureBands(0, 10, 10));
}

}  // namespace
}  // namespace diagrams::visual
