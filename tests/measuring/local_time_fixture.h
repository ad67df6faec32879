#pragma once
// Seconds on the system time scale for local dates and times written in a test.

#include "foundation/time/rlm.h"

#include <cstdint>

namespace measuring::testing {

inline std::int32_t at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

// A time on the day most tests measure on, 5 March 2024.
inline std::int32_t onMarch5(int hour, int minute, int second) {
    return at(2024, 3, 5, hour, minute, second);
}

}  // namespace measuring::testing
