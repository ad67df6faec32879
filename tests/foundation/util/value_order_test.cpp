/*
 * Checks helpers that pick the smaller or larger of two values while passing over the invalid-time
 * and no-value markers, and helpers that put a pair in ascending order.
 */
#include "foundation/util/value_order.h"

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <gtest/gtest.h>

#include <utility>

namespace foundation::util {
namespace {

TEST(ValueOrder, PickingValuesSkipsTheMarkers) {
    using time::kInvalidTime;
    using time::kNoValue;
    EXPECT_EQ(returnLong(kInvalidTime, 5, true), 5);
    EXPECT_EQ(returnLong(5, kInvalidTime, false), 5);
    // With two markers there is nothing to pick, so the marker itself comes back.
    EXPECT_EQ(returnLong(kInvalidTime, kInvalidTime, true), kInvalidTime);
    EXPECT_EQ(returnLong(3, 5, true), 3);
    EXPECT_EQ(returnLong(3, 5, false), 5);
    EXPECT_EQ(returnDouble(true, kNoValue, -2.5), -2.5);
    EXPECT_EQ(returnDouble(false, 1.0, kNoValue), 1.0);
    EXPECT_EQ(returnDouble(false, 1.0, 2.0), 2.0);
    EXPECT_EQ(returnInt(3, 5, true), 3);

    std::int32_t a = 7, b = 3;
    SwapLong(a, b, false);
    EXPECT_EQ(std::pair(a, b), std::pair(3, 7));
    a = b = 5;
    // The flag true parts equal values: the first is lowered by one, so 5 and 5 become 4 and 5.
    SwapLong(a, b, true);
    EXPECT_EQ(std::pair(a, b), std::pair(4, 5));
    std::int16_t x = 2, y = 2;
    SwapInt(x, y, false);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    double d1 = 2.5, d2 = -1;
    SwapDouble(d1, d2);
    EXPECT_EQ(std::pair(d1, d2), std::pair(-1.0, 2.5));
}

}  // namespace
}  // namespace foundation::util
