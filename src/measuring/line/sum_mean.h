#pragma once
// Sum and mean lines: derived lines whose samples are computed from a source line's stored samples. A
// sum line holds running sums (for a flow unit running volumes) that restart with every interval; a
// mean line holds one mean per interval, per interval of an explicit list or per moving window. Each
// computation stores its definition in the derived line, so that it can be computed again once the
// source line holds more data (list/derived_recalc.h).
//
// Threads: the thread that asks (main thread); every sample of the source line is read under its lock,
// the derived samples are stored without statistics.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace measuring::line {

class TDLine;

// Interval kinds: 0 day, 1 week, 2 month, 3 individual (the given length).
inline constexpr std::uint8_t kIntervalIndividual = 3;

// The sum dialog's choice (`Summenparameter`).
struct SumParameters {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t interval = 0;  // seconds, for the individual kind
    std::uint8_t type = 0;
};

// The averaging dialog's choice (`Halvorparameter`).
struct MeanParameters {
    std::int32_t intervalStart = 0;
    std::int32_t intervalLength = 0;  // seconds, for the individual kind
    std::uint8_t intervalType = 0;
    std::int32_t movingStart = 0;
    std::int32_t movingEnd = 0;
    std::int32_t movingWindow = 0;
};

// Mean modes (`MittelType`).
inline constexpr std::uint8_t kMeanIntervals = 0;
inline constexpr std::uint8_t kMeanList = 1;
inline constexpr std::uint8_t kMeanMoving = 2;

// `tListenAuswertung`: explicit {start, end} intervals.
using IntervalList = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Called with the number of samples handled so far.
using SumMeanProgress = std::function<void(std::int32_t count)>;

// The program-wide parameters the dialogs set and the recomputation overwrites (main thread).
SumParameters& Summenparameter();
MeanParameters& Halvorparameter();
IntervalList& ListenAuswertung();

// Seconds of the interval that starts at the time: a day, a week, the days of the time's month, the
// individual length; 0 for any other kind.
std::int32_t IntervalLength(std::int32_t start, std::uint8_t type, std::int32_t individualLength);

// `TDLine.BerechneSumme`, called for the source line.
void BerechneSumme(const TDLine& source, TDLine& sumLine, const SumParameters& parameters,
                   const SumMeanProgress& progress = {});

// What `getHalvorMittel` finds: the mean of the valid samples (1.7e308 when none), their count and the
// first and last index of the interval with their times.
struct HalvorMittel {
    double mean;
    std::int32_t count;
    std::int32_t firstIndex;
    std::int32_t lastIndex;
    std::int32_t firstTime;
    std::int32_t lastTime;
};
HalvorMittel getHalvorMittel(const TDLine& source, std::int32_t start, std::int32_t end);

// `TDLine.BerechneHalvorMittel`, called for the source line; the list is read in mode 1 only.
void BerechneHalvorMittel(const TDLine& source, TDLine& meanLine, std::uint8_t mode,
                          const MeanParameters& parameters, const IntervalList& list = {},
                          const SumMeanProgress& progress = {});

}  // namespace measuring::line
