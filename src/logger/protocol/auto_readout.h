#pragma once
// The schedule of the automatic memory read-out: the due-time arithmetic on the system time scale, as
// pure functions the scheduler window calls. Its settings ([AUTOSP]) are read and written through
// logger_settings.h.

#include <cstdint>

namespace logger::protocol {

// The interval of a schedule kind in seconds (600, 3600, 21600, 43200, 86400).
std::int32_t scheduleInterval(std::int16_t kind);

struct Schedule {
    std::int32_t next = 0;      // system time of the next read-out
    std::int32_t interval = 0;  // seconds
};

// The first read-out: the next whole multiple of the interval at or after now (the system time
// scale counts from midnight, so hours fall on full hours); daily: the next noon after now.
Schedule firstQuery(std::int16_t kind, std::int32_t now);

// One tick of the scheduler at now: whether a read-out is due, and the schedule afterwards. A
// read-out that is due moves the next time to the first grid point after now, so a long pause
// (a sleeping computer) gives one read-out, not one for every missed interval.
bool advanceSchedule(Schedule& schedule, std::int32_t now);

}  // namespace logger::protocol
