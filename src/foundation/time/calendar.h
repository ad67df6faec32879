#pragma once
// Calendar helpers on floating date-time values (days since 30 December 1899, the fraction being the
// time of day). Results that are dates carry no time of day. The helpers keep no state.

namespace foundation::time {

int dateMonth(double date);            // 1..12
double dateBeginOfYear(double date);   // 1 January
double dateEndOfYear(double date);     // 31 December
double dateBeginOfMonth(double date);  // the 1st
double dateEndOfMonth(double date);    // the day before the 1st of the next month
int dateDayOfYear(double date);        // 1 for 1 January
bool dateLeapYear(double date);
int dateDaysInMonth(double date);
// ISO 8601 week (weeks begin on Monday; week 1 holds the year's first Thursday).
int dateWeekOfYear(double date);
// The same week, and in `year` the year the week belongs to (31 December 2024 is week 1 of 2025).
int dateWeekOfYearVN(int& year, double date);
bool fltEqualZero(double x);  // |x| < 1e-8

}  // namespace foundation::time
