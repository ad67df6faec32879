#pragma once
// The time of a value-list row written as characters, for writers that put it straight into their
// output instead of forming a QString a row.

#include "foundation/time/time_scale.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace foundation::time {

// A row's time: seconds on the system scale and the milliseconds (kInvalidTime when the samples
// carry none); zero-based shows the seconds as a duration.
struct TimeStamp {
    std::int32_t secs = kInvalidTime;
    std::int32_t ms = kInvalidTime;
    bool zeroBased = false;
};

// The most characters a stamp takes: a date and time of 19, or a duration of at most 16, then "."
// and the milliseconds with their sign.
inline constexpr std::size_t kStampTextChars = 31;

// Writes the stamp as rlm() shows it (ReturnDateTimeString, or ReturnDateTimeStringZB when
// zero-based) and, with milliseconds, "." and the milliseconds in at least 3 characters (leading
// zeros after the sign), the same characters as QString::arg(ms, 3, 10, '0'). Answers the number
// written.
std::size_t writeStampText(const TimeStamp& stamp, std::span<char, kStampTextChars> out);

}  // namespace foundation::time
