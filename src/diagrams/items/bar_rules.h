#pragma once
// Rules of the bar display without a painter: the bar types and their statistics, the row of a
// value on the bar's axis, the bar's colours by limit state, the limit state of a statistic, the
// axis scaling a double click asks for, where a marker arrow lies, and the 275-byte bar record
// (packed, little-endian):
//
//   0 zero (21 bytes)   21 bar type   22 int32 tag 0x92458423   26 value-axis settings (51 bytes)
//  77 zero (198 bytes)

#include "diagrams/axis/axis_records.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <optional>

namespace diagrams::items {

// 0 newest value, 1 minimum, 2 mean, 3 maximum (of the statistics range), 4 standard deviation,
// 5 variance, 6 turbulence intensity in percent.
enum BarType : std::uint8_t {
    kBarValue = 0,
    kBarMinimum = 1,
    kBarMean = 2,
    kBarMaximum = 3,
    kBarDeviation = 4,
    kBarVariance = 5,
    kBarTurbulence = 6,
};
inline bool isRangeStatistic(std::uint8_t type) { return type >= kBarMinimum && type <= kBarMaximum; }
// The index into the line's statistics record for a type 1..6 (line_statistics.h); -1 for type 0.
int statisticsField(std::uint8_t type);
// The catalogue number of a range statistic's header (1102..1104); 0 for other types.
int barHeaderTextNumber(std::uint8_t type);

// The axis a variance bar starts with: 0 .. 5, main 1, auxiliary 0.5, label format 1, grid at the
// auxiliary interval, no tracking (step 1). Automatic division off; reserved bytes zero.
YAxisSet statisticsBarAxis();

// The pixel row of a value (`CalcPlace`): markers count as 0.
int barRow(double value, double lower, double relation, int bottom);

// The bar's fill and 3-D frame colours (0x00BBGGRR) for limit state 0..4 (others as 0).
struct BarColours {
    std::uint32_t face;
    std::uint32_t light;
    std::uint32_t shadow;
    bool operator==(const BarColours&) const = default;
};
BarColours barColours(std::uint8_t limitState);

// The limit state of a range statistic q: 2 below a lower limit, then 1 above an upper limit
// (a missing limit is the no-value marker).
std::uint8_t statisticLimitState(double q, double lowerLimit, double upperLimit);

// What the axis scaling works from.
struct AutoYInput {
    int mode = 0;              // 2 statistics, 3 limits, 4 the shown value, other values as 4
    bool hasLine = false;
    double statMin = 0;        // mode 2
    double statMax = 0;
    double lowerLimit = 0;     // mode 3; no-value marker when missing
    double upperLimit = 0;
    double value = 0;          // mode 4
    double lower = 0;          // the axis's current bounds and main interval
    double upper = 100;
    double main = 20;
};
// The new bounds rounded outwards to the main interval; nullopt when the mode does nothing. The 0.9
// and 1.1 factors always widen: a negative range is not narrowed or turned round.
std::optional<std::pair<double, double>> barAutoYBounds(const AutoYInput& in);

// The rectangle a marker arrow at row y in column x covers.
QRect barMarkerRect(int x, int y, bool large);

inline constexpr std::size_t kBarRecordSize = 275;
inline constexpr std::uint32_t kBarAxisTag = 0x92458423;
using BarRecord = std::array<std::uint8_t, kBarRecordSize>;
BarRecord barRecord(std::uint8_t type, const YAxisSet& axis);
struct BarRecordRead {
    std::uint8_t type = 0;
    std::optional<YAxisSet> axis;  // without the tag: none
};
BarRecordRead readBarRecord(const BarRecord& record);

}  // namespace diagrams::items
