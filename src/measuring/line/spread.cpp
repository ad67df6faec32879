/*
 * Sums the squared distances of the values from a mean the caller supplies, and for wind speeds
 * does so a second time with tiny values clipped, to derive the turbulence.
 */
#include "measuring/line/spread.h"

#include "foundation/time/markers.h"

#include <algorithm>
#include <cmath>

namespace measuring::line {

namespace {

double varianceOf(std::span<const double> values, double mean, double divisor, bool clipSmall) {
    double variance = 0;
    for (double v : values) {
        if (clipSmall && v < 0.001) {
            v = 0;
        }
        variance += (v - mean) * (v - mean) / divisor;
    }
    return variance;
}

}  // namespace

Spread spreadOf(std::span<const double> values, double mean, std::int32_t count, bool windSpeed) {
    const double divisor = std::max<std::int32_t>(count - 1, 1);
    Spread s{};
    s.variance = varianceOf(values, mean, divisor, false);
    s.standardDeviation = std::sqrt(s.variance);
    s.turbulence = foundation::time::kNoValue;
    if (windSpeed) {
        const double deviation = std::sqrt(varianceOf(values, mean, divisor, true));
        // Values 2 and 4 with mean 3 give variance 2, deviation 1.414 and turbulence 47.1; a mean
        // of 0 yields 0 instead of a division by zero.
        s.turbulence = mean != 0 ? deviation / mean * 100 : 0;
    }
    return s;
}

}  // namespace measuring::line
