/*
 * Checks the rounding of axis bounds to multiples of a step, minimum down and maximum up, where a
 * bound equal to kNoValue is left alone.
 */
#include "foundation/util/axis_rounding.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace foundation::util {
namespace {

TEST(AxisRounding, BoundsAreRoundedOutwardsToTheStep) {
    struct Case {
        double step, min, max, wantMin, wantMax;
    } cases[] = {
        {10, -3, 3, -10, 10},
        {10, 0, 0, -10, 10},
        {10, -13, -3, -20, 0},  // a negative maximum rounds up, not one step beyond
        {10, 20, 30, 20, 30},
        {0.5, 0.2, 1.3, 0, 1.5},
        {10, time::kNoValue, 3, time::kNoValue, 10},
        {0, -3, 3, -3, 3},  // no usable step: unchanged
    };
    // The pair 0, 0 is spread by one step each way, while 20, 30 already fits and stays.
    for (const Case& c : cases) {
        double min = c.min, max = c.max;
        PasseMinMaxAn(min, max, c.step);
        EXPECT_DOUBLE_EQ(min, c.wantMin) << c.step << " " << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(max, c.wantMax) << c.step << " " << c.min << " " << c.max;
    }
    // -3 / 10 rounded up gives -0.0, which EXPECT_DOUBLE_EQ takes as equal to 0, so the sign bit
    // is asked separately.
    EXPECT_FALSE(std::signbit(PasseMaxAn(10, -3))) << "no negative zero";
}

}  // namespace
}  // namespace foundation::util
