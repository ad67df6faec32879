/*
 * Pins FloatPower at 10, 100 and, for 3, at 1, and both temperature conversions at 100 degrees
 * Celsius.
 */
#include "foundation/util/float_power.h"
#include "foundation/util/temperature.h"

#include <gtest/gtest.h>

namespace foundation::util {
namespace {

TEST(NumberHelpers, DecimalFactorsAndTemperatures) {
    EXPECT_EQ(FloatPower(1), 10);
    EXPECT_EQ(FloatPower(2), 100);
    EXPECT_EQ(FloatPower(3), 1);
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100), 212);
    EXPECT_NEAR(FahrenheitToCelsius(212), 100, 1e-12);
}

}  // namespace
}  // namespace foundation::util
