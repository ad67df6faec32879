#include "foundation/time/calendar.h"

#include "foundation/time/time_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace foundation::time {

namespace {

// Floating date values cover 1 January 0001 to 31 December 9999; anything else is clamped there.
constexpr double kFirstDateValue = -693593;
constexpr double kLastDateValue = 2958465;

std::int64_t dayCountOf(double date) {
    if (std::isnan(date)) {
        date = 0;
    }
    const double whole = std::trunc(std::clamp(date, kFirstDateValue, kLastDateValue));
    return static_cast<std::int64_t>(whole) - kDateValueOf1992;
}

double dateValueOf(int year, int month, int day) {
    return static_cast<double>(kDateValueOf1992 + daysBeforeYear(year) + day_of_year(month, day, year) - 1);
}

struct Week {
    int week;
    int year;
};

// Weekday offsets indexed Sunday first. The first moves a day of the year onto a count whose week 1
// begins on the year's first ISO Monday; the second brings a date to the day before its week's Thursday.
constexpr int kYearStartShift[7] = {-1, 0, 1, 2, 3, -3, -2};
constexpr int kToThursdayEve[7] = {-4, 2, 1, 0, -1, -2, -3};

Week isoWeek(std::int64_t dayCount) {
    const CivilDate date = dateFromDayCount(dayCount);
    const int doy = day_of_year(date.month, date.day, date.year);
    const int firstWeekday = weekdayOfDayCount(dayCount - doy + 1);
    const int a = doy + kYearStartShift[firstWeekday];
    if (a <= 0) {
        // The date still belongs to the last week of the year before: the week of its 31 December.
        return isoWeek(dayCount - doy);
    }
    const int ownWeekday = weekdayOfDayCount(dayCount);
    if (doy + kToThursdayEve[ownWeekday] >= year_size(date.year)) {
        return Week{1, date.year + 1};
    }
    return Week{(a - 1) / 7 + 1, date.year};
}

}  // namespace

int dateMonth(double date) {
    return dateFromDayCount(dayCountOf(date)).month;
}

double dateBeginOfYear(double date) {
    return dateValueOf(dateFromDayCount(dayCountOf(date)).year, 1, 1);
}

double dateEndOfYear(double date) {
    return dateValueOf(dateFromDayCount(dayCountOf(date)).year, 12, 31);
}

double dateBeginOfMonth(double date) {
    const CivilDate d = dateFromDayCount(dayCountOf(date));
    return dateValueOf(d.year, d.month, 1);
}

double dateEndOfMonth(double date) {
    const CivilDate d = dateFromDayCount(dayCountOf(date));
    return dateValueOf(d.year, d.month, days_in_month(d.month, d.year));
}

int dateDayOfYear(double date) {
    const CivilDate d = dateFromDayCount(dayCountOf(date));
    return day_of_year(d.month, d.day, d.year);
}

bool dateLeapYear(double date) {
    return leap(dateFromDayCount(dayCountOf(date)).year);
}

int dateDaysInMonth(double date) {
    const CivilDate d = dateFromDayCount(dayCountOf(date));
    return days_in_month(d.month, d.year);
}

int dateWeekOfYear(double date) {
    return isoWeek(dayCountOf(date)).week;
}

int dateWeekOfYearVN(int& year, double date) {
    const Week w = isoWeek(dayCountOf(date));
    year = w.year;
    return w.week;
}

bool fltEqualZero(double x) {
    return std::abs(x) < 1e-8;
}

}  // namespace foundation::time
