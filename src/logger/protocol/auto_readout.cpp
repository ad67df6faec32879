/*
 * Computes on plain seconds when the next automatic read-out is due. firstQuery must fill the
 * Schedule first, since advanceSchedule divides by its interval, which is 0 by default.
 */
#include "logger/protocol/auto_readout.h"

namespace logger::protocol {

namespace {
constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kNoon = 43200;
}  // namespace

std::int32_t scheduleInterval(std::int16_t kind) {
    switch (kind) {
        case 1:
            return 3600;
        case 2:
            return 21600;
        case 3:
            return 43200;
        case 4:
            return kDay;
        default:
            return 600;
    }
}

Schedule firstQuery(std::int16_t kind, std::int32_t now) {
    Schedule s;
    s.interval = scheduleInterval(kind);
    if (kind == 4) {
        // Division truncates towards zero: present times are negative, so this is the start of the day.
        std::int64_t next = std::int64_t(now) / kDay * kDay;
        // For now = -100000 the division gives -86400, which is later than now; one day less gives
        // the day's true start, -172800.
        if (now < 0 && next != now)
            next -= kDay;
        next += kNoon;
        while (next <= now)
            next += kDay;
        s.next = std::int32_t(next);
        return s;
    }
    // With an interval of 600, truncation already rounds -1000 up to -600, while 1000 needs the
    // extra one to reach 1200.
    const std::int64_t multiple = std::int64_t(now) / s.interval + (now >= 0 ? 1 : 0);
    s.next = std::int32_t(multiple * s.interval);
    return s;
}

bool advanceSchedule(Schedule& schedule, std::int32_t now) {
    if (now < schedule.next)
        return false;
    const std::int64_t behind = std::int64_t(now) - schedule.next;
    // With next 600, interval 600 and now 2000, behind is 1400, so three intervals are added and
    // next becomes 2400.
    schedule.next = std::int32_t(schedule.next + (behind / schedule.interval + 1) * schedule.interval);
    return true;
}

}  // namespace logger::protocol
