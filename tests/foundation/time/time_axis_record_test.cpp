/*
 * Checks that comparing two 62-byte axis settings gives 0 when the fields that matter agree and -1
 * when they do not. Each case changes one byte of a common base record.
 */
#include "foundation/time/time_axis_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace foundation::time {
namespace {

TEST(TimeAxisRecord, TimeAxisSettingsCompareOnTheFieldsThatMatter) {
    std::array<std::uint8_t, 62> a{};
    a[0] = 0x10;  // start
    a[4] = 0x58;  // end
    a[8] = 7;     // main interval
    a[10] = 6;    // auxiliary interval
    a[12] = 8;    // label format "hh:nn:ss"
    std::memcpy(&a[13], "hh:nn:ss", 8);
    a[44] = 1;  // grid at auxiliary interval
    a[50] = 1;  // automatic

    auto changed = [&](std::size_t offset, std::uint8_t value) {
        auto b = a;
        b[offset] = value;
        return AxisCompare(a, b);
    };
    EXPECT_EQ(AxisCompare(a, a), 0);
    // Offset 30 lies behind the eight label characters at 13 to 20, so its content does not count.
    for (std::size_t same : {45u, 46u, 47u, 51u, 61u, 30u})
        EXPECT_EQ(changed(same, 9), 0) << same;
    for (std::size_t differs : {0u, 3u, 4u, 8u, 11u, 12u, 13u, 20u, 43u, 44u, 48u, 49u, 50u}) {
        EXPECT_EQ(changed(differs, 9), -1) << differs;
    }
    // Fifty bytes end just before offset 50, which is compared, so the shortened record cannot
    // match.
    EXPECT_EQ(AxisCompare(a, std::span(a).first(50)), -1);
}

}  // namespace
}  // namespace foundation::time
