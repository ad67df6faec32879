#pragma once
// The system time scale and the day table behind it.
//
// Every time the system stores, compares or sends to a logger is a signed 32-bit count of seconds;
// 0 is 1 January 2060, 00:00:00 local wall-clock time, and every day has 86400 seconds (the scale
// knows no time zone and no daylight-saving change). Present-day values are therefore negative.
//
// The day table holds, for each year from 1992 to 2128, the number of days from 1 January 1992 to
// 1 January of that year. Day numbers ("julian" days here) count days since 1 January 1992 on a
// noon-based scale: 1 January 1992, 00:00 is -0.5.

#include <array>
#include <cstdint>

namespace foundation::time {

// Scale value of 2 January 1992, 00:00:00. Operations that cannot produce a time return it, text
// formatters show it as an empty text. 1 January 1992 converts to the same value.
inline constexpr std::int32_t kInvalidTime = -2145830400;

inline constexpr int kFirstTableYear = 1992;
inline constexpr int kLastTableYear = 2128;
inline constexpr int kDayTableSize = kLastTableYear - kFirstTableYear + 1;  // 137 entries

inline constexpr std::int32_t kSecondsPerDay = 86400;

// Floating date-time values (pickers, reports, the XML export) count days since 30 December 1899,
// the fraction being the time of day. 1 January 1992 is day 33604 of that count.
inline constexpr std::int64_t kDateValueOf1992 = 33604;
// 1 January 1992 is day 8035 of the POSIX clock (days since 1 January 1970).
inline constexpr std::int64_t kUnixDayOf1992 = 8035;

// Gregorian leap years; before 1582 every fourth year.
constexpr bool leap(int year) {
    if (year < 1582) {
        return year % 4 == 0;
    }
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of a month (1-12); October 1582 lost the 5th to the 14th and has 21 days. 0 for a month
// outside 1-12.
constexpr int days_in_month(int month, int year) {
    constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    if (month == 2 && leap(year)) {
        return 29;
    }
    if (month == 10 && year == 1582) {
        return 21;
    }
    return kLengths[month - 1];
}

constexpr int year_size(int year) {
    if (year == 1582) {
        return 355;
    }
    return leap(year) ? 366 : 365;
}

// 1 for 1 January. In October 1582 the days after the gap count on from the 4th.
constexpr int day_of_year(int month, int day, int year) {
    int result = 0;
    for (int m = 1; m < month && m <= 12; ++m) {
        result += days_in_month(m, year);
    }
    if (year == 1582 && month == 10 && day > 14) {
        day -= 10;
    }
    return result + day;
}

// Month and day of a day of the year; false (fields untouched) when the day lies outside the year.
bool month_day(int year, int dayOfYear, int& month, int& day);

// a modulo m in 0..m-1, also for negative a (m > 0).
constexpr std::int64_t Longmod(std::int64_t a, std::int64_t m) {
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// The day table: entry i is the number of days from 1 January 1992 to 1 January of 1992 + i.
constexpr std::array<std::int32_t, kDayTableSize> makeDayTable() {
    std::array<std::int32_t, kDayTableSize> table{};
    for (int i = 1; i < kDayTableSize; ++i) {
        table[i] = table[i - 1] + year_size(kFirstTableYear + i - 1);
    }
    return table;
}
inline constexpr std::array<std::int32_t, kDayTableSize> kDayTable = makeDayTable();

// Days from 1 January 1992 to 1 January of `year` (negative before 1992). Years outside the table
// are counted year by year.
std::int64_t daysBeforeYear(int year);

// Day number of a calendar date; the fraction of `day` is the time of day.
double julian_day(int month, int year, double day);

// Inverse of julian_day: month, day (with the fraction of the day number) and year.
void JDtoMDY(double dayNumber, int& month, double& day, int& year);

// Calendar date of a whole count of days since 1 January 1992 (negative before it).
struct CivilDate {
    int year;
    int month;
    int day;
};
CivilDate dateFromDayCount(std::int64_t daysSince1992);

// Weekday of a day count since 1 January 1992, Sunday = 0 ... Saturday = 6.
constexpr int weekdayOfDayCount(std::int64_t daysSince1992) {
    return static_cast<int>(Longmod(daysSince1992 + 3, 7));  // 1 January 1992 was a Wednesday
}

}  // namespace foundation::time
