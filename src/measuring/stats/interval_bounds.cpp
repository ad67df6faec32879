/*
 * Finds the bounds of the day, week or month around a time by having the foundation's period
 * function compute both ends and passing on the one asked for. BerechneIVal chooses the interval
 * by kind and the end by its flag.
 */
#include "measuring/stats/interval_bounds.h"

#include "foundation/time/periods.h"

namespace ft = foundation::time;

namespace measuring::stats {

namespace {

struct Span {
    std::int32_t start;
    std::int32_t end;
};

// The period spans of the part files are exactly these intervals.
Span spanOf(int kind, std::int32_t time) {
    Span s{};
    // Both bounds come back through the last two arguments, and only they are used here.
    ft::ErmittleDateiname(kind, time, s.start, s.end);
    return s;
}

}  // namespace

std::int32_t TagIValStart(std::int32_t time) {
    return spanOf(ft::kPeriodDay, time).start;
}
std::int32_t TagIValEnde(std::int32_t time) {
    return spanOf(ft::kPeriodDay, time).end;
}
std::int32_t WocheIValStart(std::int32_t time) {
    return spanOf(ft::kPeriodWeek, time).start;
}
std::int32_t WocheIValEnde(std::int32_t time) {
    return spanOf(ft::kPeriodWeek, time).end;
}
std::int32_t MonatIValStart(std::int32_t time) {
    return spanOf(ft::kPeriodMonth, time).start;
}
std::int32_t MonatIValEnde(std::int32_t time) {
    return spanOf(ft::kPeriodMonth, time).end;
}

std::int32_t MonatsLaengeInSekunden(std::int32_t time) {
    const Span s = spanOf(ft::kPeriodMonth, time);
    // The end is the interval's last second, hence the + 1: a 30-day month gives 2592000, not
    // 2591999.
    return s.end - s.start + 1;
}

std::int32_t BerechneIVal(std::int32_t time, std::uint8_t kind, bool start) {
    switch (kind) {
        case kIntervalWeek:
            return start ? WocheIValStart(time) : WocheIValEnde(time);
        case kIntervalMonth:
            return start ? MonatIValStart(time) : MonatIValEnde(time);
        // kIntervalDay has no case of its own and is handled here too.
        default:
            return start ? TagIValStart(time) : TagIValEnde(time);
    }
}

}  // namespace measuring::stats
