#pragma once
// The values of one report interval of a line, for the time, flow and MKT reports: minimum, maximum
// and mean with the times of the extremes, flow sums and volumes, the vector mean of wind, and the
// interval temperature in kelvin. Which intervals a report evaluates is the report's concern.
//
// An interval [start, end] takes the samples from the first at or after start to the last at or
// before end. An interval wholly before the first or after the newest sample, or a line without
// samples, gives no result (found stays 0).
//
// Threads: the thread that builds the report (main thread or the MKT job); every sample is read under
// the line's lock.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <QStringList>

#include <cstdint>

namespace measuring::line {

class TDLine;

// What the normal report values of an interval come out as. The running total is the caller's and is
// never reset here; minimum, maximum and mean are overwritten by the interval's first value.
struct NormalReportValues {
    double runningTotal = 0;
    std::int32_t timeOfMaximum = 0;
    std::int32_t timeOfMinimum = 0;
    double maximum = foundation::time::kNoValue;
    double minimum = foundation::time::kNoValue;
    std::uint8_t found = 0;
    double sum = 0;
    double mean = foundation::time::kNoValue;
};

// `berechneNormalReportMittel`; `berechneMorvenauReportMittel` with negativeAsZero counts a negative
// value as 0. No result for an interval that holds one sample index or none.
void berechneMorvenauReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                  NormalReportValues& values, bool negativeAsZero);
void berechneNormalReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                NormalReportValues& values);

// `berechneSummenReportCount`: the expected number of samples of the interval (its length divided by
// the mean sample interval), the factor from the line's flow unit to cubic metres per second ("L/S",
// "L/MIN", "M³/H"; 1 for any other unit) and the mean sample interval.
std::int32_t berechneSummenReportCount(const TDLine& line, std::int32_t start, std::int32_t end,
                                       double& factor, std::int32_t& meanInterval);

struct FlowReportValues {
    std::uint8_t found = 0;
    std::int32_t count = 0;
    double sum = foundation::time::kNoValue;
    double mean = foundation::time::kNoValue;
    double maximum = foundation::time::kNoValue;
    double minimum = foundation::time::kNoValue;
};

// `berechneSummenReportMittel`: every value is multiplied by the factor, or for an impulse line
// divided by the impulses per unit of its description ("TROPFEN" 60000, "WIPPEN" 3000); the sum
// weighs each value by weight.
FlowReportValues berechneSummenReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                            bool impulse, double factor, std::int32_t weight);

// `isSummenberichtkanal`: the line's unit (upper-cased, trimmed) is one of the units.
bool isSummenberichtkanal(const TDLine& line, const QStringList& units);
// A line of scaled words whose channel's sensor kind is 16 or 18 (speed), 17 or 19 (direction).
bool isWindSpeedKanal(const TDLine& line);
bool isWindDirKanal(const TDLine& line);

struct WindReport {
    double speed = foundation::time::kNoValue;      // the line's unit, km/h converted to m/s
    double direction = foundation::time::kNoValue;  // degrees, 0 to below 360
    double minimumSpeed = foundation::time::kNoValue;
    double maximumSpeed = foundation::time::kNoValue;
    double minimumDirection = foundation::time::kNoValue;
    double maximumDirection = foundation::time::kNoValue;
    std::int32_t timeOfMinimumSpeed = 0;
    std::int32_t timeOfMaximumSpeed = 0;
    std::int32_t timeOfMinimumDirection = 0;
    std::int32_t timeOfMaximumDirection = 0;
    std::uint8_t found = 0;
};

// `BerechneNormalReportWind`, called on the speed line with its direction line (the same device's
// next channel; the two are sampled together, index by index). Without a direction line no sample
// counts.
WindReport BerechneNormalReportWind(const TDLine& speedLine, const TDLine* directionLine, std::int32_t start,
                                    std::int32_t end);

// `berechneTInK`: the interval temperature in kelvin for the MKT report.
struct MktInterval {
    bool checkGaps = false;
    bool checkEnd = false;
    bool checkStart = false;
    std::uint8_t meanType = 0;  // 1 and 3: the middle of minimum and maximum; else the mean
};
struct MktValues {
    std::int32_t lastTime = foundation::time::kInvalidTime;
    std::int32_t firstTime =
        foundation::time::kInvalidTime;  // in and out: set only while it holds the no-time value
    std::uint8_t found = 0;
    double maximum = foundation::time::kNoValue;
    double minimumOrMean = foundation::time::kNoValue;
    double kelvin = foundation::time::kNoValue;
};
void berechneTInK(const TDLine& line, std::int32_t start, std::int32_t end, const MktInterval& how,
                  MktValues& values);

}  // namespace measuring::line
