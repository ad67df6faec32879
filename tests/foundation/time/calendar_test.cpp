/*
 * Checks calendar questions asked of floating date values: ISO week and week year, month, day of
 * the year, and the bounds of months and years. dateValue builds the inputs and expected bounds
 * from std::chrono, so they do not rest on the functions under test. Chosen dates cover the turn
 * of the year and leap years, and a sweep then compares each day from 1992 to 2128 with a week
 * worked out in the test itself. The last test fixes the tolerance within which a float counts as
 * zero.
 */
#include "foundation/time/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ft = foundation::time;

namespace {

using namespace std::chrono;

// Floating date value of a calendar date, from the standard library's calendar.
double dateValue(int y, unsigned m, unsigned d) {
    // Day 0 is 30 December 1899, so 1 January 1900 gives 2.0. The whole part counts days and the
    // fraction is the time of day.
    return static_cast<double>(
        (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1899} / 12 / 30}).count());
}

TEST(Calendar, IsoWeeksAtTheTurnOfTheYear) {
    struct Case {
        int y;
        unsigned m, d;
        int week, weekYear;
    };
    const Case cases[] = {
        {2024, 12, 31, 1, 2025},  // Tuesday: its Thursday lies in 2025
        {2024, 12, 30, 1, 2025},  {2024, 12, 29, 52, 2024}, {2021, 1, 1, 53, 2020},  // Friday
        {2021, 1, 3, 53, 2020},   {2021, 1, 4, 1, 2021},    {2022, 1, 2, 52, 2021},  // Sunday
        {2016, 1, 1, 53, 2015},   {2026, 1, 1, 1, 2026},    {2024, 3, 5, 10, 2024},
        {2020, 12, 31, 53, 2020}, {1992, 1, 2, 1, 1992},    {2128, 1, 20, 4, 2128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        const double value = dateValue(c.y, c.m, c.d) + 0.75;  // the time of day does not matter
        int weekYear = 0;
        EXPECT_EQ(ft::dateWeekOfYear(value), c.week);
        EXPECT_EQ(ft::dateWeekOfYearVN(weekYear, value), c.week);
        EXPECT_EQ(weekYear, c.weekYear);
    }
}

TEST(Calendar, IsoWeeksAgreeWithTheStandardCalendarOnEveryDay) {
    const sys_days last{year{2128} / 12 / 31};
    for (sys_days date{year{1992} / 1 / 1}; date <= last; date += days{1}) {
        // An ISO week belongs to the year that holds its Thursday. Sunday 3 January 2021 has ISO
        // weekday 7, so 4 - 7 steps back three days to 31 December 2020.
        const sys_days thursday = date + days{4 - static_cast<int>(weekday{date}.iso_encoding())};
        const year weekYear = year_month_day{thursday}.year();
        // Whole weeks before that Thursday, plus one: 31 December 2020 is 365 days after 1
        // January, and 365 / 7 + 1 gives week 53.
        const int week = static_cast<int>((thursday - sys_days{weekYear / 1 / 1}).count() / 7 + 1);
        const double value = (date - sys_days{year{1899} / 12 / 30}).count();
        int gotYear = 0;
        const int got = ft::dateWeekOfYearVN(gotYear, value);
        // The assertion ends the test at the first wrong day, so one fault does not print a
        // message for thousands of days.
        ASSERT_TRUE(got == week && gotYear == static_cast<int>(weekYear))
            << "day " << (date - sys_days{year{1992} / 1 / 1}).count() << " since 1.1.1992: got " << got
            << "/" << gotYear << ", want " << week << "/" << static_cast<int>(weekYear);
    }
}

TEST(Calendar, MonthAndYearBounds) {
    struct Case {
        int y;
        unsigned m, d;
        int daysInMonth, dayOfYear;
        bool leap;
        unsigned lastDay;
    };
    const Case cases[] = {
        {2024, 2, 15, 29, 46, true, 29},   {2023, 2, 15, 28, 46, false, 28},  {2100, 2, 1, 28, 32, false, 28},
        {2000, 2, 29, 29, 60, true, 29},   {2024, 12, 31, 31, 366, true, 31}, {2024, 1, 1, 31, 1, true, 31},
        {2059, 4, 30, 30, 120, false, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "." << c.m << "." << c.y);
        // Noon instead of midnight: the bounds below are compared exactly, so the functions must
        // drop the time of day.
        const double value = dateValue(c.y, c.m, c.d) + 0.5;
        EXPECT_EQ(ft::dateMonth(value), static_cast<int>(c.m));
        EXPECT_EQ(ft::dateDaysInMonth(value), c.daysInMonth);
        EXPECT_EQ(ft::dateDayOfYear(value), c.dayOfYear);
        EXPECT_EQ(ft::dateLeapYear(value), c.leap);
        EXPECT_EQ(ft::dateBeginOfYear(value), dateValue(c.y, 1, 1));
        // The end of a year or month is the midnight that begins its last day, not its last
        // second.
        EXPECT_EQ(ft::dateEndOfYear(value), dateValue(c.y, 12, 31));
        EXPECT_EQ(ft::dateBeginOfMonth(value), dateValue(c.y, c.m, 1));
        EXPECT_EQ(ft::dateEndOfMonth(value), dateValue(c.y, c.m, c.lastDay));
    }
}

TEST(Calendar, FloatEqualsZero) {
    EXPECT_TRUE(ft::fltEqualZero(0.0));
    EXPECT_TRUE(ft::fltEqualZero(-9e-9));
    // The limit itself is outside the tolerance: 9e-9 still counts as zero, 1e-8 no longer does.
    EXPECT_FALSE(ft::fltEqualZero(1e-8));
    EXPECT_FALSE(ft::fltEqualZero(-1e-7));
}

}  // namespace
