#pragma once
// First and last second of the calendar interval (day, week, month) that holds a time, for sum and
// mean lines evaluated per interval. The system time scale has no daylight-saving shifts, so every
// day has 86400 seconds. Weeks are ISO weeks (Monday first).

#include <cstdint>

namespace measuring::stats {

// Interval kinds of a sum or mean line (`ExtInterValType`); any other kind counts as a day.
inline constexpr std::uint8_t kIntervalDay = 0;
inline constexpr std::uint8_t kIntervalWeek = 1;
inline constexpr std::uint8_t kIntervalMonth = 2;

// The first second (start set) or the last second (start not set) of the interval.
std::int32_t BerechneIVal(std::int32_t time, std::uint8_t kind, bool start);

std::int32_t TagIValStart(std::int32_t time);
std::int32_t TagIValEnde(std::int32_t time);
std::int32_t WocheIValStart(std::int32_t time);
std::int32_t WocheIValEnde(std::int32_t time);
std::int32_t MonatIValStart(std::int32_t time);
std::int32_t MonatIValEnde(std::int32_t time);
// Days of the time's month times 86400.
std::int32_t MonatsLaengeInSekunden(std::int32_t time);

}  // namespace measuring::stats
