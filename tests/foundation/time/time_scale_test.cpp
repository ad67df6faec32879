/*
 * Checks the conversions between seconds on a 32-bit scale and calendar dates, floating date
 * values and times of day. Second 0 is midnight on 1 January 2060, so earlier moments are
 * negative. Fixed points pin the scale in both directions, and a sweep then compares it with
 * std::chrono, for which oracleMoment and oracleSecs supply the expected values. The DayTable
 * tests cover leap years, month lengths and day numbers counted from 1992. Throughout,
 * kInvalidTime is the answer for input that has no place on the scale.
 */
#include "foundation/time/time_scale.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace ft = foundation::time;
using ft::kInvalidTime;

namespace {

struct Moment {
    int year, month, day, hour, minute, second;
};

struct ScaleCase {
    Moment at;
    std::int32_t secs;
};

// Fixed points of the scale, each checked in both directions.
const ScaleCase kFixedPoints[] = {
    {{2060, 1, 1, 0, 0, 0}, 0},
    {{2059, 12, 31, 23, 59, 59}, -1},
    {{2059, 12, 31, 0, 0, 0}, -86400},
    {{2059, 12, 30, 23, 59, 59}, -86401},
    {{1992, 1, 2, 0, 0, 0}, -2145830400},
    {{2128, 1, 19, 3, 14, 7}, 2147397247},
    {{2128, 1, 20, 3, 14, 7}, 2147483647},  // the last second of the 32-bit scale
    {{2000, 2, 29, 12, 0, 0}, -1888315200},
    {{2024, 3, 5, 14, 7, 9}, -1130493171},
};

TEST(TimeScale, FixedPointsConvertBothWays) {
    ft::TRlm rlm;
    for (const auto& c : kFixedPoints) {
        SCOPED_TRACE(c.secs);
        // The order is month, day, second, minute, hour, year. All are plain integers, so the
        // compiler does not notice a swap.
        EXPECT_EQ(
            rlm.ConvertDateTimeToSecs(c.at.month, c.at.day, c.at.second, c.at.minute, c.at.hour, c.at.year),
            c.secs);
        const ft::TTimeRec r = rlm.ReturnNumberRec(c.secs);
        EXPECT_EQ(r.year, c.at.year);
        EXPECT_EQ(r.month, c.at.month);
        EXPECT_EQ(r.day, c.at.day);
        EXPECT_EQ(r.hour, c.at.hour);
        EXPECT_EQ(r.minute, c.at.minute);
        EXPECT_EQ(r.second, c.at.second);
    }
}

TEST(TimeScale, SecondOfJanuaryFirst1992IsTheInvalidMarkerToo) {
    ft::TRlm rlm;
    EXPECT_EQ(kInvalidTime, -2145830400);
    // 1 January 1992 would be -2145916800, which fits into 32 bits, but the scale begins a day
    // later. The marker equals 2 January 1992 00:00:00, so a caller cannot tell that second from a
    // failed conversion.
    EXPECT_EQ(rlm.ConvertDateTimeToSecs(1, 1, 0, 0, 0, 1992), kInvalidTime);
}

TEST(TimeScale, DatesThatDoNotExistOrLieOutsideTheScaleGiveTheMarker) {
    ft::TRlm rlm;
    struct Case {
        int month, day, year;
    };
    // 2100 is no leap year, and midnight of 21 January 2128 comes after the last 32-bit second, 20
    // January 2128 03:14:07.
    const Case cases[] = {{2, 29, 2100}, {2, 30, 2024}, {13, 1, 2024}, {0, 1, 2024}, {4, 31, 2024},
                          {1, 0, 2024},  {6, 1, 1991},  {6, 1, 2129},  {1, 21, 2128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        EXPECT_EQ(rlm.ConvertDateTimeToSecs(c.month, c.day, 0, 0, 0, c.year), kInvalidTime);
    }
    EXPECT_NE(rlm.ConvertDateTimeToSecs(2, 29, 0, 0, 0, 2000), kInvalidTime);
    EXPECT_NE(rlm.ConvertDateTimeToSecs(2, 29, 0, 0, 0, 2096), kInvalidTime);
}

TEST(DayTable, LeapYearsAndYearLengths) {
    struct Case {
        int year;
        bool leap;
    };
    // 1500 is a leap year because the Julian rule, every fourth year, holds before the calendar
    // change of 1582; 1900 and 2100 follow the Gregorian rule for centuries.
    for (const Case c : {Case{1992, true}, Case{1993, false}, Case{2000, true}, Case{2096, true},
                         Case{2100, false}, Case{2124, true}, Case{1900, false}, Case{1500, true}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(ft::leap(c.year), c.leap);
        EXPECT_EQ(ft::days_in_month(2, c.year), c.leap ? 29 : 28);
        EXPECT_EQ(ft::year_size(c.year), c.leap ? 366 : 365);
    }
    // The change to the Gregorian calendar dropped 5 to 14 October 1582, ten days missing from
    // both the year and the month.
    EXPECT_EQ(ft::year_size(1582), 355);
    EXPECT_EQ(ft::days_in_month(10, 1582), 21);
    EXPECT_EQ(ft::kDayTable[0], 0);
    // The table is indexed by year - 1992 and holds the days from 1 January 1992 to 1 January of
    // that year.
    EXPECT_EQ(ft::kDayTable[68], 24837);  // 1 January 2060
}

TEST(DayTable, DayNumbersAreNoonBasedAndInvertible) {
    // Day number 0 is noon on 1 January 1992, so the midnight before it is -0.5.
    EXPECT_DOUBLE_EQ(ft::julian_day(1, 1992, 1.0), -0.5);
    EXPECT_DOUBLE_EQ(ft::julian_day(1, 2060, 1.0), 24836.5);
    // 5 March 2024 is 64 days after 1 January. The fraction .25 means 06:00, and 0.5 is taken off
    // because numbers count from noon.
    EXPECT_DOUBLE_EQ(ft::julian_day(3, 2024, 5.25), ft::kDayTable[32] + 64 - 0.5 + 0.25);
    for (const double number : {-0.5, 0.0, 24836.5, 11750.75, 49690.5}) {
        int month = 0, year = 0;
        double day = 0;
        ft::JDtoMDY(number, month, day, year);
        EXPECT_DOUBLE_EQ(ft::julian_day(month, year, day), number);
    }
    int month = 0, year = 0;
    double day = 0;
    ft::JDtoMDY(24836.5, month, day, year);
    EXPECT_EQ(year, 2060);
    EXPECT_EQ(month, 1);
    EXPECT_DOUBLE_EQ(day, 1.0);
}

TEST(DayTable, MonthDayAndLongmod) {
    int month = 0, day = 0;
    // January and a leap February make 60 days, so day 60 is 29 February; in 2023 they make 59 and
    // it is 1 March.
    ASSERT_TRUE(ft::month_day(2024, 60, month, day));
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);
    ASSERT_TRUE(ft::month_day(2023, 60, month, day));
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 1);
    // Days of the year run from 1 to the length of the year, so 366 fails in 2023 and 0 fails in
    // any year.
    EXPECT_FALSE(ft::month_day(2023, 366, month, day));
    EXPECT_FALSE(ft::month_day(2023, 0, month, day));
    EXPECT_EQ(ft::day_of_year(12, 31, 2024), 366);
    // The remainder is never negative here, unlike that of the % operator, which gives -1. This
    // puts a negative second at the right time of the day before.
    EXPECT_EQ(ft::Longmod(-1, 86400), 86399);
    EXPECT_EQ(ft::Longmod(-86400, 86400), 0);
    EXPECT_EQ(ft::Longmod(90061, 86400), 3661);
}

// Independent oracle: the standard library's civil calendar.
std::int64_t oracleSecs(const Moment& m) {
    using namespace std::chrono;
    const sys_days epoch = year{2060} / January / 1;
    const sys_days date =
        year{m.year} / month(static_cast<unsigned>(m.month)) / day(static_cast<unsigned>(m.day));
    // For 31 December 2059 23:59:59 this is -1 * 86400 + 86399 = -1. The 64-bit factor keeps the
    // day product from overflowing.
    return (date - epoch).count() * std::int64_t{86400} + m.hour * 3600 + m.minute * 60 + m.second;
}

Moment oracleMoment(std::int64_t secs) {
    using namespace std::chrono;
    const sys_days epoch = year{2060} / January / 1;
    const auto s = sys_seconds{epoch} + seconds{secs};
    // floor rounds towards the past, so second -1 falls on 31 December 2059 with 23:59:59 left
    // over. Truncation towards zero would give 1 January 2060 and a negative time of day.
    const sys_days date = floor<days>(s);
    const year_month_day ymd{date};
    const hh_mm_ss tod{s - date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(tod.hours().count()),
            static_cast<int>(tod.minutes().count()),
            static_cast<int>(tod.seconds().count())};
}

// Checks one moment in both directions. A failed assertion leaves only this function, so the
// calling loops go on and report further wrong moments. The argument must lie within 32 bits, as
// the cast would otherwise change it.
void expectAgreesWithOracle(ft::TRlm& rlm, std::int64_t secs64) {
    const auto secs = static_cast<std::int32_t>(secs64);
    const Moment want = oracleMoment(secs);
    std::uint16_t month, second, minute, hour, year, day;
    // The outputs come in the order month, second, minute, hour, year, day, which differs from the
    // order ConvertDateTimeToSecs takes.
    rlm.ConvertSecsToDateTime(secs, month, second, minute, hour, year, day);
    const Moment got{year, month, day, hour, minute, second};
    ASSERT_TRUE(got.year == want.year && got.month == want.month && got.day == want.day &&
                got.hour == want.hour && got.minute == want.minute && got.second == want.second)
        << "secs " << secs << ": got " << got.day << "." << got.month << "." << got.year << " " << got.hour
        << ":" << got.minute << ":" << got.second << ", want " << want.day << "." << want.month << "."
        << want.year << " " << want.hour << ":" << want.minute << ":" << want.second;
    ASSERT_EQ(rlm.ConvertDateTimeToSecs(want.month, want.day, want.second, want.minute, want.hour, want.year),
              oracleSecs(want))
        << "secs " << secs;
}

// Every 3701 seconds (an odd step that visits every time of day) over the whole scale, and both
// edges of every day.
TEST(TimeScale, WholeRangeAgreesWithTheStandardCalendar) {
    ft::TRlm rlm;
    constexpr std::int64_t kLast = 2147483647;
    // The counter has 64 bits because the last step goes beyond kLast, which would overflow a
    // 32-bit one.
    for (std::int64_t s = kInvalidTime; s <= kLast; s += 3701) {
        expectAgreesWithOracle(rlm, s);
    }
    // kInvalidTime is itself a midnight, 24836 whole days before second 0, so steps of 86400 stay
    // on midnights.
    for (std::int64_t midnight = kInvalidTime; midnight <= kLast; midnight += 86400) {
        expectAgreesWithOracle(rlm, midnight);
        // The last day breaks off at 03:14:07 and has no 23:59:59; its final second is checked
        // after the loop.
        if (midnight + 86399 <= kLast) {
            expectAgreesWithOracle(rlm, midnight + 86399);
        }
    }
    expectAgreesWithOracle(rlm, kLast);
}

TEST(TimeScale, FloatingDateTimeValues) {
    ft::TRlm rlm;
    // 1 January 2060 is day 58441 after 30 December 1899.
    EXPECT_DOUBLE_EQ(rlm.ConvertSecsToDateTimeValue(0), 58441.0);
    // Noon on 31 December 2059: half a day before second 0, and so half a day below 58441.
    EXPECT_DOUBLE_EQ(rlm.ConvertSecsToDelphiDateTime(-86400 + 43200), 58440.5);
    double out = 0;
    rlm.ConvertSecsToDateTimeValue(-1130493171, out);
    EXPECT_NEAR(out, 45356 + (14 * 3600 + 7 * 60 + 9) / 86400.0, 1e-9);  // 5 March 2024 14:07:09

    for (const std::int32_t secs : {kInvalidTime, -1130493171, -1, 0, 1, 86399, 2147483647}) {
        // Most seconds are no exact fraction of a day in binary, so the way back must round to the
        // nearest second to return the same number.
        EXPECT_EQ(rlm.ConvertDateTimeValueToSecs(rlm.ConvertSecsToDateTimeValue(secs)), secs);
        EXPECT_EQ(rlm.ConvertDelphiDateTimeToSecs(rlm.ConvertSecsToDelphiDateTime(secs)), secs);
    }
    // A value a hair below a whole second is still that second.
    EXPECT_EQ(rlm.ConvertDateTimeValueToSecs(58441.0 + 10.0 / 86400 - 1e-10), 10);
    // Values that are no time of the scale.
    for (const double bad : {0.0, 33604.0, 1e300, std::nan(""), 84000.0}) {
        // 33604 is 1 January 1992, one day before the scale begins, and 84000 lies beyond its end
        // at about 83296.13. NaN and 1e300 must be caught before any conversion to an integer,
        // which would be undefined for them.
        EXPECT_EQ(rlm.ConvertDateTimeValueToSecs(bad), kInvalidTime) << bad;
    }
}

TEST(TimeScale, TimeOfDayValuesAndSplits) {
    ft::TRlm rlm;
    // An hour before midnight is 23:00 of the previous day, so the result stays from 0 up to, but
    // not including, 1.
    EXPECT_DOUBLE_EQ(rlm.ConvertSecsToTimeValue(-3600), 23.0 / 24);
    EXPECT_DOUBLE_EQ(rlm.ConvertSecsToTimeValue(43200), 0.5);
    EXPECT_EQ(rlm.ConvertTimeValueToSecs(0.75), 64800);
    EXPECT_EQ(rlm.ConvertTimeValueToSecs(45356.75), 64800);  // the date part is ignored
    // This rounds to 86400 seconds, which is midnight again and therefore 0.
    EXPECT_EQ(rlm.ConvertTimeValueToSecs(0.99999999999), 0);
    EXPECT_EQ(rlm.ConvertTimeValueToSecs(rlm.ConvertSecsToTimeValue(86399)), 86399);

    EXPECT_EQ(rlm.TimeToSecs(1, 1, 1), 3661);
    int h = 0, m = 0, s = 0;
    rlm.SecsToTime(-3661, h, m, s);
    // Packing the parts as hmmss checks all three at once. The sign is dropped: -3661 gives
    // 1:01:01.
    EXPECT_EQ(h * 10000 + m * 100 + s, 10101);
    rlm.SecsToTime(360061, h, m, s);
    // Hours are not wrapped at 24: 360061 seconds are 100:01:01.
    EXPECT_EQ(h * 10000 + m * 100 + s, 1000101);

    EXPECT_EQ(rlm.ReturnAsLong(-2.9), -2);
    EXPECT_EQ(rlm.ReturnAsLong(2.9), 2);
    // Fractions are cut off towards zero, but a number too large for 32 bits gives the marker.
    EXPECT_EQ(rlm.ReturnAsLong(3e10), kInvalidTime);
}

}  // namespace
