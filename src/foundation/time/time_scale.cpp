/*
 * Turns dates into day counts from 1 January 1992 and back. Years inside the day table are looked
 * up, others are reached by adding or subtracting year lengths one at a time. julian_day places
 * midnight at half a day below the count, and JDtoMDY adds that half back, so the two must change
 * together.
 */
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <cmath>

namespace foundation::time {

bool month_day(int year, int dayOfYear, int& month, int& day) {
    // On failure month and day keep their old values.
    if (dayOfYear < 1 || dayOfYear > year_size(year)) {
        return false;
    }
    int m = 1;
    int rest = dayOfYear;
    while (m < 12 && rest > days_in_month(m, year)) {
        rest -= days_in_month(m, year);
        ++m;
    }
    // Day 5 of the shortened October becomes the 15th.
    if (year == 1582 && m == 10 && rest > 4) {
        rest += 10;  // the days after the calendar reform gap
    }
    month = m;
    day = rest;
    return true;
}

std::int64_t daysBeforeYear(int year) {
    if (year >= kFirstTableYear && year <= kLastTableYear) {
        return kDayTable[year - kFirstTableYear];
    }
    std::int64_t days = 0;
    if (year < kFirstTableYear) {
        for (int y = year; y < kFirstTableYear; ++y) {
            days -= year_size(y);
        }
        return days;
    }
    days = kDayTable.back();
    for (int y = kLastTableYear; y < year; ++y) {
        days += year_size(y);
    }
    return days;
}

double julian_day(int month, int year, double day) {
    // The fraction of the day is the time of day and is added back after the whole-day lookup.
    const double whole = std::trunc(day);
    const std::int64_t days = daysBeforeYear(year) + day_of_year(month, static_cast<int>(whole), year) - 1;
    return static_cast<double>(days) - 0.5 + (day - whole);
}

CivilDate dateFromDayCount(std::int64_t daysSince1992) {
    int year;
    std::int64_t rest;
    const std::int64_t tableEnd = kDayTable.back() + year_size(kLastTableYear);
    if (daysSince1992 >= 0 && daysSince1992 < tableEnd) {
        // First entry above the day count; the year is the one before it.
        const auto above = std::upper_bound(kDayTable.begin(), kDayTable.end(), daysSince1992);
        // Day 366 is 1 January 1993: the first larger entry is that of 1994, so the index is 1 and
        // the rest 0.
        const auto index = static_cast<int>(above - kDayTable.begin()) - 1;
        year = kFirstTableYear + index;
        rest = daysSince1992 - kDayTable[index];
    } else if (daysSince1992 < 0) {
        year = kFirstTableYear;
        rest = daysSince1992;
        // Day -1 steps to 1991 with rest 364, which is 31 December.
        while (rest < 0) {
            --year;
            rest += year_size(year);
        }
    } else {
        year = kLastTableYear;
        rest = daysSince1992 - kDayTable.back();
        while (rest >= year_size(year)) {
            rest -= year_size(year);
            ++year;
        }
    }
    CivilDate date{year, 1, 1};
    month_day(year, static_cast<int>(rest) + 1, date.month, date.day);
    return date;
}

void JDtoMDY(double dayNumber, int& month, double& day, int& year) {
    // With the half day added, floor finds the right midnight for negative numbers too.
    const double shifted = dayNumber + 0.5;
    const double whole = std::floor(shifted);
    const CivilDate date = dateFromDayCount(static_cast<std::int64_t>(whole));
    month = date.month;
    year = date.year;
    day = date.day + (shifted - whole);
}

}  // namespace foundation::time
