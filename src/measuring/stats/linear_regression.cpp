/*
 * Fits the line in a single pass over the callback's points, summing times as offsets from the
 * first valid point, and then solves for slope and intercept from the sums. Calculate clears the
 * sums itself but takes the number of points from Initialize.
 */
#include "measuring/stats/linear_regression.h"

#include "foundation/time/markers.h"

namespace measuring::stats {

namespace {

bool hasValue(long double y) {
    return y != static_cast<long double>(foundation::time::kNoValue);
}

}  // namespace

void TLinearRegression::Initialize(std::int32_t count) {
    Count = count;
    ReferenceTime = 0;
    Slope = Intercept = 0;
    sumOffsets_ = sumValues_ = sumProducts_ = sumSquares_ = 0;
    meanOffset_ = meanValue_ = 0;
}

void TLinearRegression::Calculate() {
    if (!OnData) {
        return;
    }
    sumOffsets_ = sumValues_ = sumProducts_ = sumSquares_ = 0;
    std::int32_t index = 1;
    std::int32_t x = 0;
    long double y = 0;
    bool found = false;
    for (; index <= Count; ++index) {
        OnData(index, x, y);
        if (hasValue(y)) {
            found = true;
            break;
        }
    }
    if (!found) {
        // Slope alone signals that there is no fit; Intercept is not written, so test Slope first.
        Slope = foundation::time::kNoValue;
        return;
    }
    ReferenceTime = x;
    sumValues_ = y;
    long double n = 1;
    for (++index; index <= Count; ++index) {
        OnData(index, x, y);
        if (!hasValue(y)) {
            continue;
        }
        // Widening before the subtraction keeps distant times from overflowing 32 bits.
        const long double d = static_cast<long double>(x) - ReferenceTime;
        sumOffsets_ += d;
        sumValues_ += y;
        sumProducts_ += d * y;
        sumSquares_ += d * d;
        n += 1;
    }
    if (n == 1) {
        Slope = foundation::time::kNoValue;
        return;
    }
    meanOffset_ = sumOffsets_ / n;
    meanValue_ = sumValues_ / n;
    const long double m = meanOffset_;
    const long double v = meanValue_;
    // Sum of squared distances from the mean offset. Points (0, 1) and (10, 3) give 50 + 100 - 100
    // = 50; the slope is then 10 / 50 = 0.2 and the intercept 2 - 0.2 * 5 = 1.
    const long double spread = n * m * m + sumSquares_ - 2 * m * sumOffsets_;
    if (spread == 0) {
        // Every point at one time: no line goes through them.
        Slope = foundation::time::kNoValue;
        return;
    }
    Slope = (n * m * v + sumProducts_ - m * sumValues_ - v * sumOffsets_) / spread;
    Intercept = v - Slope * m;
}

}  // namespace measuring::stats
