#pragma once
// The time of a value-list row written as characters, for writers that put it straight into their
// output instead of forming a QString a row.

#include "foundation/time/time_scale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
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

// Writes stamps as rlm() shows them (ReturnDateTimeString, or ReturnDateTimeStringZB when
// zero-based) and, with milliseconds, "." and the milliseconds in at least 3 characters (leading
// zeros after the sign), the same characters as QString::arg(ms, 3, 10, '0'). The rows of a list
// mostly share their day: the date of a day is worked out once, for the stamps of that day that
// follow. One thread at a time.
class StampTextWriter {
public:
    // Answers the number of characters written.
    std::size_t write(const TimeStamp& stamp, std::span<char, kStampTextChars> out);

private:
    std::int64_t day_ = std::numeric_limits<std::int64_t>::min();  // whose date date_ holds
    std::array<char, 10> date_{};                                  // dd.mm.yyyy
};

// One stamp written by a writer of its own.
std::size_t writeStampText(const TimeStamp& stamp, std::span<char, kStampTextChars> out);

}  // namespace foundation::time
