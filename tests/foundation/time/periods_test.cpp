/*
 * Checks the names and spans of day, week and month periods, and the function that tells marker
 * values from measurements. Moments are written as text, and at() turns them into seconds on the
 * 32-bit scale; the period functions then fill in the first and last second of the period. Two
 * tables cover the period around a moment and the one before it. A further test goes to the edges
 * of the scale, where a span is cut short or replaced by kInvalidTime.
 */
#include "foundation/time/periods.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ft = foundation::time;

namespace {

// Moments and expected starts both pass through this conversion, while the expected names and
// lengths are written out independently of it.
std::int32_t at(const char* text) {
    return ft::rlm().MAkeLongFromString(QString::fromLatin1(text));
}

struct PeriodCase {
    int kind;
    const char* moment;
    const char* name;
    const char* start;
    std::int32_t length;  // seconds covered
};

// Names begin with the two-digit year. For a week this is the ISO week year: 31 December 2024 lies
// in 25_01_W and 1 January 2021 in 20_53_W.
TEST(Periods, NamesAndSpans) {
    const PeriodCase cases[] = {
        {ft::kPeriodDay, "05.03.2024 14:07:09", "24_03_05", "05.03.2024 00:00:00", 86400},
        {ft::kPeriodDay, "05.03.2024 00:00:00", "24_03_05", "05.03.2024 00:00:00", 86400},
        {ft::kPeriodDay, "31.12.2059 23:59:59", "59_12_31", "31.12.2059 00:00:00", 86400},
        {7, "05.03.2024 14:07:09", "24_03_05", "05.03.2024 00:00:00", 86400},  // unknown kind: day
        {ft::kPeriodWeek, "05.03.2024 14:07:09", "24_10_W", "04.03.2024 00:00:00", 604800},
        {ft::kPeriodWeek, "31.12.2024 08:00:00", "25_01_W", "30.12.2024 00:00:00", 604800},
        {ft::kPeriodWeek, "01.01.2021 08:00:00", "20_53_W", "28.12.2020 00:00:00", 604800},
        {ft::kPeriodWeek, "03.01.2021 23:59:59", "20_53_W", "28.12.2020 00:00:00", 604800},  // Sunday
        {ft::kPeriodWeek, "04.01.2021 00:00:00", "21_01_W", "04.01.2021 00:00:00", 604800},  // Monday
        {ft::kPeriodMonth, "05.03.2024 14:07:09", "24_03_M", "01.03.2024 00:00:00", 31 * 86400},
        {ft::kPeriodMonth, "29.02.2024 23:59:59", "24_02_M", "01.02.2024 00:00:00", 29 * 86400},
        {ft::kPeriodMonth, "10.02.2023 10:00:00", "23_02_M", "01.02.2023 00:00:00", 28 * 86400},
        {ft::kPeriodMonth, "30.04.2059 10:00:00", "59_04_M", "01.04.2059 00:00:00", 30 * 86400},
        {ft::kPeriodMonth, "01.01.2060 00:00:00", "60_01_M", "01.01.2060 00:00:00", 31 * 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.moment);
        std::int32_t start = 0, end = 0;
        EXPECT_EQ(ft::ErmittleDateiname(c.kind, at(c.moment), start, end), c.name);
        EXPECT_EQ(start, at(c.start));
        // The end is the last second inside the period, not the start of the next one: a day ends
        // at start + 86399.
        EXPECT_EQ(end, start + c.length - 1);
    }
}

TEST(Periods, TheThreeBuildersMatchTheDispatcher) {
    const std::int32_t s = at("31.12.2024 08:00:00");
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    // Separate variables take the spans of the two calls; only the names are compared here.
    EXPECT_EQ(ft::BuildDayname(s, a, b), ft::ErmittleDateiname(ft::kPeriodDay, s, c, d));
    EXPECT_EQ(ft::BuildWeekName(s, a, b), "25_01_W");
    EXPECT_EQ(ft::BuildMonthName(s, a, b), "24_12_M");
    // Each builder overwrites a and b, so b now holds the end of the month from the last call. The
    // week's end would have been 5 January 2025.
    EXPECT_EQ(b, at("31.12.2024 23:59:59"));
}

TEST(Periods, PreviousPeriods) {
    // The name stays empty because this function returns only a span. The length is that of the
    // earlier period: from 31 March 2024 the span is February with 29 days. The unknown kind 5 is
    // treated as a day.
    const PeriodCase cases[] = {
        {ft::kPeriodDay, "05.03.2024 14:07:09", "", "04.03.2024 00:00:00", 86400},
        {ft::kPeriodDay, "01.03.2024 00:00:00", "", "29.02.2024 00:00:00", 86400},
        {ft::kPeriodWeek, "05.03.2024 14:07:09", "", "26.02.2024 00:00:00", 604800},
        {ft::kPeriodWeek, "31.12.2024 08:00:00", "", "23.12.2024 00:00:00", 604800},
        {ft::kPeriodMonth, "15.01.2024 12:00:00", "", "01.12.2023 00:00:00", 31 * 86400},
        {ft::kPeriodMonth, "01.01.2024 00:00:00", "", "01.12.2023 00:00:00", 31 * 86400},
        {ft::kPeriodMonth, "31.03.2024 23:59:59", "", "01.02.2024 00:00:00", 29 * 86400},
        {ft::kPeriodMonth, "31.03.2023 23:59:59", "", "01.02.2023 00:00:00", 28 * 86400},
        {5, "05.03.2024 14:07:09", "", "04.03.2024 00:00:00", 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.moment);
        std::int32_t start = 0, end = 0;
        ft::ErmittleStartDesVorherigenIntervalls(c.kind, at(c.moment), start, end);
        EXPECT_EQ(start, at(c.start));
        EXPECT_EQ(end, start + c.length - 1);
    }
}

TEST(Periods, SpansAtTheEdgesOfTheScaleStayInside) {
    std::int32_t start = 0, end = 0;
    // The month of the scale's last second ends with the scale.
    EXPECT_EQ(ft::BuildMonthName(std::numeric_limits<std::int32_t>::max(), start, end), "28_01_M");
    EXPECT_EQ(start, at("01.01.2128 00:00:00"));
    // 31 January 2128 23:59:59 would not fit into 32 bits, so the end is capped while the start
    // stays exact.
    EXPECT_EQ(end, std::numeric_limits<std::int32_t>::max());
    // December 1991 starts before the 32-bit scale.
    ft::ErmittleStartDesMonats(ft::kInvalidTime, start, end);
    // 1 December 1991 would be second -2148595200, below the 32-bit minimum, so both ends become
    // the marker.
    EXPECT_EQ(start, ft::kInvalidTime);
    EXPECT_EQ(end, ft::kInvalidTime);
    // The first week of 1992 began on Monday 30 December 1991, still on the scale.
    EXPECT_EQ(ft::BuildWeekName(ft::kInvalidTime, start, end), "92_01_W");
    // kInvalidTime is also Thursday 2 January 1992 00:00:00, so Monday lies three days before it.
    // A start below the marker is therefore a real result here.
    EXPECT_EQ(start, ft::kInvalidTime - 3 * 86400);
    // The week of the first second of the 32-bit scale began before it.
    EXPECT_EQ(ft::BuildWeekName(std::numeric_limits<std::int32_t>::min(), start, end), "91_50_W");
    // The smallest 32-bit second falls on Friday 13 December 1991, and its Monday, 9 December, no
    // longer fits. The end becomes the marker too, although 15 December would fit; the name is
    // still correct.
    EXPECT_EQ(start, ft::kInvalidTime);
    EXPECT_EQ(end, ft::kInvalidTime);
}

TEST(Markers, WrongDataFromThePumpStopMarkerUp) {
    struct Case {
        double value;
        bool marker;
    };
    // Everything from 1.7e301 upwards is a marker, infinity included. The sign counts, so -1.7e308
    // is an ordinary value, and so is NaN.
    const Case cases[] = {
        {ft::kNoValue, true},      {ft::kNoNumber, true},
        {ft::kDeviceErrorK, true}, {ft::kDeviceErrorD, true},
        {ft::kDeviceErrorX, true}, {ft::kMarkerO, true},
        {ft::kPumpStart, true},    {ft::kPumpStop, true},
        {1.7e301, true},           {std::numeric_limits<double>::infinity(), true},
        {1.69e301, false},         {0.0, false},
        {-1.7e308, false},         {65520.0, false},
        {3.4e38, false},           {std::nan(""), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ft::compWrongData(c.value), c.marker) << c.value;
    }
    EXPECT_EQ(ft::kNoValue, 1.7e308);
    // kPumpStop is the lower limit of the marker range, so a marker constant below it would pass
    // as a measurement.
    EXPECT_EQ(ft::kPumpStop, 1.7e301);
}

}  // namespace
