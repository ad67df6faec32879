#pragma once
// Part files of measured data saved per day, week or month: the base name of the file that holds a
// second of the system time scale and the span of the scale the file covers.
//
// Names (no folder, no extension): day "yy_mm_dd", week "yy_ww_W" (ISO week and the year it belongs
// to), month "yy_mm_M". Spans run from 00:00:00 of the period's first day (a week's Monday) to its
// last second. A span end beyond the end of the scale is cut there; a start before the beginning of
// the 32-bit scale is kInvalidTime, and so is its end.

#include <QString>

#include <cstdint>

namespace foundation::time {

// Period kinds; any other kind is treated as a day.
inline constexpr int kPeriodDay = 0;
inline constexpr int kPeriodWeek = 1;
inline constexpr int kPeriodMonth = 2;

QString ErmittleDateiname(int kind, std::int32_t secs, std::int32_t& start, std::int32_t& end);
QString BuildDayname(std::int32_t secs, std::int32_t& start, std::int32_t& end);
QString BuildWeekName(std::int32_t secs, std::int32_t& start, std::int32_t& end);
QString BuildMonthName(std::int32_t secs, std::int32_t& start, std::int32_t& end);

// Span of the period before the one that holds `secs` (the printout of a finished file and the exports
// need it).
void ErmittleStartDesVorherigenIntervalls(int kind, std::int32_t secs, std::int32_t& start,
                                          std::int32_t& end);
void ErmittleStartdesTages(std::int32_t secs, std::int32_t& start, std::int32_t& end);   // previous day
void ErmittleStartDerWoche(std::int32_t secs, std::int32_t& start, std::int32_t& end);   // previous week
void ErmittleStartDesMonats(std::int32_t secs, std::int32_t& start, std::int32_t& end);  // previous month

}  // namespace foundation::time
