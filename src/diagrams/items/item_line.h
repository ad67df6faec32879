#pragma once
// What a display item reads from and registers at its one line: the newest sample with its limit
// state (read under the line's lock), the flags of the status indicators, the limit-state, alarm-
// message and run-state handlers (always under the item's own registration key, never its diagram
// handle, which windows take over from files), and the function panel's run-state changes.

#include "diagrams/axis/axis_records.h"
#include "diagrams/items/item_rules.h"
#include "diagrams/services.h"

#include <cstdint>
#include <array>
#include <functional>
#include <optional>

namespace diagrams::items {

struct NewestSample {
    bool present = false;  // the line has a sample
    double value = 0;
    double min = 0;
    double max = 0;
    std::uint8_t limitState = 0;  // of the value
};
NewestSample newestSample(const TDLine& line);
LineFlags lineFlags(const TDLine& line);

using StateHandler = std::function<void(TDLine&, std::uint8_t state)>;
void addLimitStateHandler(TDLine& line, std::int32_t key, StateHandler handler);
void removeLimitStateHandler(TDLine& line, std::int32_t key);
void addRunAndAlertHandlers(TDLine& line, std::int32_t key, StateHandler runState, StateHandler alertMessage);
void removeRunAndAlertHandlers(TDLine& line, std::int32_t key);

// The run state every display of the line follows (0 none, 1 measuring, 2 stopped, 3 paused).
void setRunState(TDLine& line, std::uint8_t state);
// A stopped line measures again: a gap sample one second after its last one and local cycle 1.
void restartStoppedLine(TDLine& line);

// ---- statistics for the bar display
// Seven values as in line_statistics.h (minimum, maximum, mean, variance, deviation, corrected mean,
// turbulence); the no-value marker where there is none.
using Statistics = std::array<double, 7>;
// Over the line's statistics range, with variance, deviation and turbulence completed.
Statistics rangeStatistics(const TDLine& line);
// Counted while the samples arrived (the measuring state).
Statistics runningStatistics(const TDLine& line);
// Smallest and largest valid value of the whole line; walks every sample.
std::pair<double, double> wholeLineExtremes(const TDLine& line);
// Sample count and newest sample's time: the whole-line extremes stay as long as these do.
std::pair<std::int32_t, std::int32_t> sampleMark(const TDLine& line);
// The line's lower and upper alarm limits; the no-value marker where it has none.
std::pair<double, double> alarmLimits(const TDLine& line);
// The axis the line keeps for a range-statistics bar of type 1..3.
YAxisSet statisticsAxis(const TDLine& line, int type);
void storeStatisticsAxis(TDLine& line, int type, const YAxisSet& settings);
// The name of a unit index in the program's unit table; empty when unknown.
QString unitName(std::int32_t unitIndex);
// The unit name is "m/s" (only then turbulence has a value).
bool inMetresPerSecond(const TDLine& line);

}  // namespace diagrams::items
