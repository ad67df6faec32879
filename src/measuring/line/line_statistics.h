#pragma once
// The records that the time search and the statistics of a data line hand out. The operations are
// members of TDLine (dline.h, section "time search and statistics"; dline_statistics.cpp):
//
//   Suche, SuchemSec, FindIndex, FindSteigungsIndex    binary search by time over samples 1..count
//   getWertAnZeit (+mSec, ZB, ZBmSec)                   the sample at or after a time, with its state
//   setLow, setHigh, GetStatistics, BerechneVarianz     statistics of a window, cached until it changes
//   GetWholeStatisticMittel / Min / Max                 mean, minimum, maximum over all samples
//   getmittlereZyklusZeit, BerechnemittlereZyklusZeit   the typical distance of samples
//   ErmittleSteigung                                    least-squares slope between two times
//   TimeMonsterListFuellen                              the sample times into a sorted time list
//
// Samples are numbered 1..count; index 0 and count + 1 read as the no-value record (1.7e308, no
// time), which the searches use as their ends. A valid value is one that is no marker and whose
// Flag2 is set.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <cstdint>

namespace measuring::line {

// Indexes into the statistics record (TStatistics, dline_parts.h): seven doubles, 1.7e308 when not
// computed.
enum StatisticsField : int {
    kStatMin = 0,
    kStatMax = 1,
    kStatMean = 2,
    kStatVariance = 3,
    kStatDeviation = 4,
    kStatCorrectedMean = 5,  // mean * n / (n - 1), from the second valid value on
    kStatTurbulence = 6,     // deviation / mean * 100, only for a line in "m/s"
};

// What statisticsBetween answers: over the valid values, 1.7e308 where there is none.
struct TRangeStatistics {
    std::int32_t count = 0;
    double minimum = foundation::time::kNoValue;
    double maximum = foundation::time::kNoValue;
    double mean = foundation::time::kNoValue;
};

// What getWertAnZeit answers.
struct TWertAnZeitRecord {
    double value = foundation::time::kNoValue;
    // 0 within the limits, 1 above the upper limit, 2 below the lower limit, 3 above the upper
    // pre-limit, 4 below the lower pre-limit.
    std::uint8_t state = 0;
    std::uint8_t found = 0;  // a sample with exactly the asked time exists
    std::uint8_t valid = 0;  // the sample's Flag2
    std::uint8_t gap = 0;    // found, no value and its error flag set
    std::int32_t index = 0;
};

// What ErmittleSteigung answers.
struct TSteigungRecord {
    std::int32_t start = foundation::time::kInvalidTime;
    std::int32_t end = foundation::time::kInvalidTime;
    long double startValue = foundation::time::kNoValue;
    long double endValue = foundation::time::kNoValue;
    long double slope = foundation::time::kNoValue;  // per second; 1.7e308 when it cannot be computed
};

// One entry of a sample time list: the time (shifted by the zero-based offset) and its milliseconds,
// or the no-time value when it has none.
struct TTimeEntry {
    std::int32_t time = foundation::time::kInvalidTime;
    std::int32_t ms = foundation::time::kInvalidTime;
};

}  // namespace measuring::line
