#pragma once
// `TLinearRegression`: a least-squares straight line through a run of points (time in seconds, value)
// that it asks for one by one through its data callback. Points whose value is the no-value marker
// are left out. The sums are kept in long double, so two points far apart in time still give their
// exact slope.
//
// The object serves one computation: set the callback, Initialize(count), Calculate(), then read
// Slope (value change per second; 1.7e308 when no line fits) and Intercept (the fitted value at the
// reference time, the time of the first point that has a value).

#include <cstdint>
#include <functional>

namespace measuring::stats {

class TLinearRegression {
public:
    // Delivers point number index (1-based): x a time in seconds, y the value or 1.7e308.
    using DataEvent = std::function<void(std::int32_t index, std::int32_t& x, long double& y)>;

    DataEvent OnData;

    // Sets the number of points and clears the reference time, the results and all sums.
    void Initialize(std::int32_t count);
    // Fits the line; does nothing without a data callback.
    void Calculate();
    // The fitted value at reference time + offset seconds.
    long double OrdinateValue(long double offset) const { return offset * Slope + Intercept; }

    long double Slope = 0;
    long double Intercept = 0;
    std::int32_t Count = 0;
    std::int32_t ReferenceTime = 0;

private:
    long double sumOffsets_ = 0;
    long double sumValues_ = 0;
    long double sumProducts_ = 0;
    long double sumSquares_ = 0;
    long double meanOffset_ = 0;
    long double meanValue_ = 0;
};

}  // namespace measuring::stats
