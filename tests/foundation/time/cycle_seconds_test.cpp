/*
 * Checks that a cycle is divided by 1000 without rounding up, 2500 giving 2, and that 500 gives 1,
 * not 0.
 */
#include "foundation/time/cycle_seconds.h"

#include <gtest/gtest.h>

namespace foundation::time {
namespace {

TEST(CycleSeconds, WholeSecondsOfAtLeastOne) {
    EXPECT_EQ(CalcBrannorCycle(500), 1);
    EXPECT_EQ(CalcBrannorCycle(2500), 2);
    EXPECT_EQ(CalcBrannorCycle(60000), 60);
}

}  // namespace
}  // namespace foundation::time
