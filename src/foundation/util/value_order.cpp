/*
 * Orders two numbers in place or picks one of them. The three picking functions share pick, and
 * those for times and doubles sort out their marker first, because it would otherwise be compared
 * like a real number.
 */
#include "foundation/util/value_order.h"

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <utility>

namespace foundation::util {
namespace {

using time::kInvalidTime;
using time::kNoValue;

template <typename T>
T pick(T a, T b, bool takeMin) {
    return takeMin ? std::min(a, b) : std::max(a, b);
}

}  // namespace

void SwapInt(std::int16_t& a, std::int16_t& b, bool lower) {
    if (a > b)
        std::swap(a, b);
    // After the swap a is at most b, so 5 and 5 with lower set become 4 and 5.
    if (a == b && lower)
        a = static_cast<std::int16_t>(b - 1);
}

void SwapLong(std::int32_t& a, std::int32_t& b, bool lower) {
    if (a > b)
        std::swap(a, b);
    if (a == b && lower)
        a = b - 1;
}

void SwapDateTimes(double& a, double& b) {
    if (a > b)
        std::swap(a, b);
}

void SwapDouble(double& a, double& b) {
    if (a > b)
        std::swap(a, b);
}

int returnInt(int a, int b, bool takeMin) {
    return pick(a, b, takeMin);
}

std::int32_t returnLong(std::int32_t a, std::int32_t b, bool takeMin) {
    if (a == kInvalidTime)
        return b;  // the marker when both are
    if (b == kInvalidTime)
        return a;
    return pick(a, b, takeMin);
}

double returnDouble(bool takeMin, double a, double b) {
    // When both are the marker, b is the marker too and goes back.
    if (a == kNoValue)
        return b;
    if (b == kNoValue)
        return a;
    return pick(a, b, takeMin);
}

}  // namespace foundation::util
