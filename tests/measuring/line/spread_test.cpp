/*
 * Checks spreadOf, which takes the values, their mean, their count and whether to work out a
 * turbulence, on samples small enough to calculate by hand.
 */
#include "measuring/line/spread.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace measuring::line;

namespace {

// (2 - 3)^2 + (4 - 3)^2 = 2 over one degree of freedom. Without the wind flag the turbulence is
// the no-value marker, not 0.
TEST(Spread, VarianceOfTwoValuesAndTheTurbulenceOfAWindSpeedLine) {
    const std::vector<double> values = {2, 4};
    const Spread s = spreadOf(values, 3, 2, true);
    EXPECT_DOUBLE_EQ(s.variance, 2);
    EXPECT_DOUBLE_EQ(s.standardDeviation, std::sqrt(2.0));
    EXPECT_NEAR(s.turbulence, std::sqrt(2.0) / 3 * 100, 1e-9);  // 47.14 %
    EXPECT_EQ(spreadOf(values, 3, 2, false).turbulence, foundation::time::kNoValue);
}

// For -1 and 3 with mean 1 the variance is 4 + 4 = 8, but the turbulence uses 0 and 3, giving 1 +
// 4.
TEST(Spread, ValuesBelowZeroKeepTheirSpreadAndAreClippedOnlyForTheTurbulence) {
    const std::vector<double> values = {-5, 5};
    const Spread s = spreadOf(values, 0, 2, true);
    EXPECT_DOUBLE_EQ(s.variance, 50);  // (-5)^2 + 5^2 over one degree of freedom
    EXPECT_EQ(s.turbulence, 0);        // mean 0
    const std::vector<double> wind = {-1, 3};
    const Spread w = spreadOf(wind, 1, 2, true);
    EXPECT_DOUBLE_EQ(w.variance, 8);
    EXPECT_NEAR(w.turbulence, std::sqrt(1.0 + 4.0) / 1 * 100, 1e-9);  // -1 counts as 0 there
}

TEST(Spread, OneValueHasNoSpread) {
    const std::vector<double> values = {7};
    const Spread s = spreadOf(values, 7, 1, false);
    EXPECT_EQ(s.variance, 0);
    EXPECT_EQ(s.standardDeviation, 0);
}

}  // namespace
