#pragma once
// Axis bounds rounded outwards to whole multiples of the step: the minimum down, the maximum up; the
// no-value marker stays. A step that is not a positive number leaves the bounds as they are.

namespace foundation::util {

double PasseMaxAn(double step, double max);
double PasseMinAn(double step, double min);
// Both; bounds that come out equal are widened by one step each way.
void PasseMinMaxAn(double& min, double& max, double step);

}  // namespace foundation::util
