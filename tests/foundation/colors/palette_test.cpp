/*
 * Checks the sixteen palette colours with their reverse lookup, and the swap of bevel colours for
 * lowered frames.
 */
#include "foundation/colors/palette.h"
#include "foundation/colors/bevel.h"

#include <gtest/gtest.h>

namespace foundation::colors {
namespace {

TEST(Palette, PaletteColours) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(MapToClrArray(MapClColor(i)), i);
    // A COLORREF keeps red in its lowest byte and blue in the third, hence 0x0000FF is red;
    // indexes outside 0 to 15 give 0xFFFFFF.
    EXPECT_EQ(MapClColor(9), 0x0000FFu) << "red as COLORREF";
    EXPECT_EQ(MapClColor(4), 0x800000u) << "navy";
    EXPECT_EQ(MapClColor(16), 0xFFFFFFu);
    EXPECT_EQ(MapClColor(-1), 0xFFFFFFu);
    EXPECT_EQ(MapToClrArray(0x123456), 0);
}

TEST(Bevel, LoweredFramesExchangeHighlightAndShadow) {
    SystemColour top, bottom;
    AdjustColors(0, top, bottom);
    EXPECT_EQ(top, SystemColour::ButtonHighlight);
    AdjustColors(1, top, bottom);
    EXPECT_EQ(top, SystemColour::ButtonShadow);
    EXPECT_EQ(bottom, SystemColour::ButtonHighlight);
}

}  // namespace
}  // namespace foundation::colors
