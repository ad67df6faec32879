#pragma once
// The spread of a window of values: variance, standard deviation and the turbulence degree of a
// wind-speed line.
//
// The variance and standard deviation are taken over the values as they are, so the spread of data
// below zero is right. Only the turbulence degree (standard deviation in percent of the mean, kept
// for lines in m/s) counts values below 0.001 as 0, as wind speeds have always been evaluated.

#include <cstdint>
#include <span>

namespace measuring::line {

struct Spread {
    double variance;
    double standardDeviation;
    double turbulence;  // 1.7e308 unless asked for
};

// values: the valid values of the window (markers left out); mean: their mean; count: how many.
// The divisor is count - 1, at least 1.
Spread spreadOf(std::span<const double> values, double mean, std::int32_t count, bool windSpeed);

}  // namespace measuring::line
