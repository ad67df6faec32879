/*
 * Computes new time windows and value ranges from the old ones and the newest data, without
 * keeping any state. Where nullopt is returned the caller has nothing to change, which spares it a
 * needless update. Both tracking and automatic scaling end in roundedRange(), so they share its
 * rounding and its test for a real change.
 */
#include "diagrams/yt/yt_follow.h"

#include "diagrams/yt/yt_record.h"
#include "foundation/util/axis_rounding.h"

namespace diagrams {

TimeWindow windowAtFirstSample(TimeWindow w, std::int32_t last) {
    // The length is taken in 64 bits because the difference of two int32 times can overflow.
    const std::int64_t length = static_cast<std::int64_t>(w.to) - w.from;
    return {last, static_cast<std::int32_t>(last + length)};
}

std::optional<TimeWindow> windowFollowing(TimeWindow w, std::int32_t last) {
    if (last <= w.to)
        return std::nullopt;
    // Integer halving drops an odd second. Window 0 to 600 with a sample at 700 becomes 400 to
    // 1000.
    const std::int64_t half = (static_cast<std::int64_t>(w.to) - w.from) / 2;
    return TimeWindow{static_cast<std::int32_t>(last - half), static_cast<std::int32_t>(last + half)};
}

std::optional<ValueRange> roundedRange(ValueRange current, ValueRange wanted, double mainInterval) {
    if (wanted.lower == kNoValue || wanted.upper == kNoValue)
        return std::nullopt;
    // Rounding comes before the comparison, so a request that rounds to the present bounds counts
    // as no change.
    foundation::util::PasseMinMaxAn(wanted.lower, wanted.upper, mainInterval);
    if (wanted == current)
        return std::nullopt;
    return wanted;
}

std::optional<ValueRange> trackedRange(ValueRange current, double v, double step, bool shared,
                                       double mainInterval) {
    if (v == kNoValue)
        return std::nullopt;
    ValueRange r = current;
    bool changed = false;
    if (v > r.upper) {
        // With range 0 to 100, v 120 and step 10, this asks for 110 to 130, or 0 to 130 on a
        // shared axis, before rounding.
        if (auto next = roundedRange(r, {shared ? r.lower : v - step, v + step}, mainInterval)) {
            r = *next;
            changed = true;
        }
    }
    if (v < r.lower) {
        if (auto next = roundedRange(r, {v - step, shared ? r.upper : v + step}, mainInterval)) {
            r = *next;
            changed = true;
        }
    }
    return changed ? std::optional<ValueRange>(r) : std::nullopt;
}

std::optional<ValueRange> autoRange(ValueRange current, double lowest, double highest, double mainInterval) {
    // A missing extreme falls back to the current bound, so the marker does not make
    // roundedRange() give up on the other one.
    ValueRange wanted{lowest == kNoValue ? current.lower : lowest,
                      highest == kNoValue ? current.upper : highest};
    return roundedRange(current, wanted, mainInterval);
}

std::int32_t autoWindowEnd(std::int32_t last, bool measuring, std::int32_t cycleSeconds) {
    return measuring ? last + 5 * cycleSeconds : last;
}

}  // namespace diagrams
