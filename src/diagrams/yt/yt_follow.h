#pragma once
// How a Y/t diagram follows new samples and scales itself: the time window after the first and after
// later samples, Y-axis tracking, the automatic value range and the automatic time window's end.
// Plain arithmetic on times (system seconds) and bounds.

#include <cstdint>
#include <optional>

namespace diagrams {

struct TimeWindow {
    std::int32_t from = 0;
    std::int32_t to = 600;
    bool operator==(const TimeWindow&) const = default;
};

// The first sample after a start: the window, its length kept, starts at the sample.
TimeWindow windowAtFirstSample(TimeWindow window, std::int32_t last);
// A later sample beyond the window's end: the window, its length kept (to an even number), is centred
// on it; nullopt while the sample lies inside.
std::optional<TimeWindow> windowFollowing(TimeWindow window, std::int32_t last);

struct ValueRange {
    double lower = 0;
    double upper = 100;
    bool operator==(const ValueRange&) const = default;
};

// `setordinaten`'s rounding: both bounds outwards to the main interval; nullopt when a bound is the
// no-value marker or the rounded range equals the current one.
std::optional<ValueRange> roundedRange(ValueRange current, ValueRange wanted, double mainInterval);

// Y-axis tracking for the newest value v: above the range the axis moves up to v + step (keeping its
// lower bound when other lines share the axis, else from v - step), below it moves down likewise;
// rounded outwards. nullopt when nothing changes (also for the no-value marker).
std::optional<ValueRange> trackedRange(ValueRange current, double v, double step, bool shared,
                                       double mainInterval);

// Automatic value range from the lowest and highest value of the axis's lines (the no-value marker
// where none), rounded outwards; nullopt when it equals the current range.
std::optional<ValueRange> autoRange(ValueRange current, double lowest, double highest, double mainInterval);

// The automatic window's end while measuring: five cycles after the newest sample.
std::int32_t autoWindowEnd(std::int32_t last, bool measuring, std::int32_t cycleSeconds);

}  // namespace diagrams
