/*
 * Rounds axis bounds to multiples of a step, so that 12 to 18 with step 5 becomes 10 to 20.
 */
#include "foundation/util/axis_rounding.h"

#include "foundation/time/markers.h"

#include <cmath>

namespace foundation::util {
namespace {

using time::kNoValue;

// Also false for NaN and infinity, which would spoil the division.
bool usableStep(double step) {
    return std::isfinite(step) && step > 0;
}

}  // namespace

double PasseMaxAn(double step, double max) {
    if (max == kNoValue || !usableStep(step))
        return max;
    return std::ceil(max / step) * step + 0.0;  // + 0.0: no "-0" on an axis
}

double PasseMinAn(double step, double min) {
    if (min == kNoValue || !usableStep(step))
        return min;
    // Rounds towards minus infinity, so -12 with step 5 gives -15.
    return std::floor(min / step) * step + 0.0;
}

void PasseMinMaxAn(double& min, double& max, double step) {
    min = PasseMinAn(step, min);
    max = PasseMaxAn(step, max);
    if (min == max && usableStep(step)) {
        min -= step;
        max += step;
    }
}

}  // namespace foundation::util
