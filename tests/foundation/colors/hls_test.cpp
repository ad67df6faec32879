/*
 * Checks the conversion between RGB and hue, lightness and saturation, the light and dark shades
 * derived from a colour, and the table of alarm colours. The conversions work on components from 0
 * to 1 and throw EColorConv for anything outside. For comparison the tests scale results to whole
 * steps from 0 to 255.
 */
#include "foundation/colors/hls.h"
#include "foundation/colors/limit_colors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace foundation::colors;

namespace {

// Rounds to the nearest step, so a component of 0.5 becomes 127.5 and then 128, as in several rows
// below.
TColor rgb255(const Rgb& c) {
    return RGB(qRound(c.r * 255), qRound(c.g * 255), qRound(c.b * 255));
}

}  // namespace

TEST(Hls, HueCornersAndLightness) {
    struct Case {
        double h, l, s;
        TColor expected;
    };
    // The hue runs round the colour circle in sixths: 0 red, 1/6 yellow, 2/6 green, and 1 is red
    // again. At 1/12, half way from red to yellow, green is at half, hence 128. Without saturation
    // the hue has no effect: lightness 0.4 gives 102 in all three.
    const Case cases[] = {
        {0.0, 0.5, 1, RGB(255, 0, 0)},        {1.0 / 6, 0.5, 1, RGB(255, 255, 0)},
        {2.0 / 6, 0.5, 1, RGB(0, 255, 0)},    {3.0 / 6, 0.5, 1, RGB(0, 255, 255)},
        {4.0 / 6, 0.5, 1, RGB(0, 0, 255)},    {5.0 / 6, 0.5, 1, RGB(255, 0, 255)},
        {1.0, 0.5, 1, RGB(255, 0, 0)},        {0.0, 0.75, 1, RGB(255, 128, 128)},
        {0.0, 0.25, 1, RGB(128, 0, 0)},       {0.3, 0.4, 0, RGB(102, 102, 102)},
        {1.0 / 12, 0.5, 1, RGB(255, 128, 0)}, {0.0, 1.0, 1, RGB(255, 255, 255)},
        {0.0, 0.0, 1, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgb255(HLS2RGB(c.h, c.l, c.s)), c.expected) << c.h << " " << c.l << " " << c.s;
    }
}

TEST(Hls, RoundTrip) {
    // The steps 51, 17 and 85 all divide 255, so both ends are reached: 6 x 16 x 4 = 384 colours.
    for (int r = 0; r <= 255; r += 51) {
        for (int g = 0; g <= 255; g += 17) {
            for (int b = 0; b <= 255; b += 85) {
                const Hls hls = RGB2HLS(r / 255.0, g / 255.0, b / 255.0);
                const Rgb back = HLS2RGB(hls.h, hls.l, hls.s);
                EXPECT_EQ(rgb255(back), RGB(r, g, b));
            }
        }
    }
    // A grey has no hue of its own; 0 is the agreed value.
    const Hls grey = RGB2HLS(0.3, 0.3, 0.3);
    EXPECT_EQ(grey.h, 0);
    EXPECT_EQ(grey.s, 0);
    EXPECT_DOUBLE_EQ(grey.l, 0.3);
    const Hls cyan = RGB2HLS(0, 1, 1);
    EXPECT_DOUBLE_EQ(cyan.h, 0.5);
}

TEST(Hls, ComponentsOutsideTheUnitRangeAreNamed) {
    struct Case {
        double a, b, c;
        bool hls;
        const char* message;
    };
    const Case cases[] = {
        {1.5, 0.5, 0.5, true, "HLS2RGB: 0 <= Hue value <= 1 required"},
        {0.5, 1.5, 0.5, true, "HLS2RGB: 0 <= Luminance value <= 1 required"},
        {0.5, 0.5, -0.1, true, "HLS2RGB: 0 <= Saturation value <= 1 required"},
        {2, 0, 0, false, "RGB2HLS: 0 <= Red value <= 1 required"},
        {0, -1, 0, false, "RGB2HLS: 0 <= Green value <= 1 required"},
        {0, 0, NAN, false, "RGB2HLS: 0 <= Blue value <= 1 required"},
    };
    for (const Case& c : cases) {
        try {
            if (c.hls) {
                HLS2RGB(c.a, c.b, c.c);
            } else {
                RGB2HLS(c.a, c.b, c.c);
            }
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.message;
        } catch (const EColorConv& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Shades, LightAndDark) {
    // Light is the middle between the component and 255 with the half dropped, so 0 gives 127;
    // dark is two thirds, so 120 gives 80.
    EXPECT_EQ(Get3DColors(RGB(0, 0, 0)).light, RGB(127, 127, 127));
    EXPECT_EQ(Get3DColors(RGB(255, 255, 255)).light, RGB(255, 255, 255));
    EXPECT_EQ(Get3DColors(RGB(0, 0, 0)).dark, RGB(0, 0, 0));
    EXPECT_EQ(Get3DColors(RGB(120, 120, 120)).dark, RGB(80, 80, 80));
}

TEST(LimitColors, TableOfTheFourAlarmStates) {
    BelegeColors();
    struct Row {
        LimitState state;
        TColor color, light, dark;
    };
    const Row rows[] = {
        {AboveUpperLimit, RGB(255, 0, 0), RGB(255, 127, 127), RGB(170, 0, 0)},
        {BelowLowerLimit, RGB(0, 0, 255), RGB(127, 127, 255), RGB(0, 0, 170)},
        {AboveUpperPreLimit, RGB(251, 138, 0), RGB(253, 196, 127), RGB(167, 92, 0)},
        {BelowLowerPreLimit, RGB(36, 187, 219), RGB(145, 221, 237), RGB(24, 125, 146)},
    };
    for (const Row& r : rows) {
        // The states count from 1 and the table from 0.
        const LimitColor& got = LimitColors()[r.state - 1];
        EXPECT_EQ(got.color, r.color) << r.state;
        EXPECT_EQ(got.light, r.light) << r.state;
        EXPECT_EQ(got.dark, r.dark) << r.state;
    }
    EXPECT_EQ(kUpperPreLimitColor, LimitColors()[AboveUpperPreLimit - 1].color);
}
