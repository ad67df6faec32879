#pragma once
// Two values in order: swapped into ascending order, or the smaller or larger one picked, where the
// markers of a missing time or value never win over a real one.

#include <cstdint>

namespace foundation::util {

// Put the two values in ascending order; equal values with lower set make a = b - 1.
void SwapInt(std::int16_t& a, std::int16_t& b, bool lower);
void SwapLong(std::int32_t& a, std::int32_t& b, bool lower);
void SwapDateTimes(double& a, double& b);
void SwapDouble(double& a, double& b);

// The smaller (takeMin) or the larger value.
int returnInt(int a, int b, bool takeMin);
// The same for times; when exactly one is the invalid-time marker the other is returned.
std::int32_t returnLong(std::int32_t a, std::int32_t b, bool takeMin);
// The same for values; when exactly one is the no-value marker 1.7e308 the other is returned.
double returnDouble(bool takeMin, double a, double b);

}  // namespace foundation::util
