/*
 * Checks the texts, parsers and clock of TRlm on a scale of signed 32-bit seconds whose zero is
 * 01.01.2060 00:00:00. Formatting turns seconds into local date texts, parsing turns them back,
 * and kInvalidTime is the answer for text that cannot be read. Most clock tests replace the time
 * source of their own TRlm object, which fixes what counts as now. Tests that expect certain
 * offsets put a time zone in force first, and the last test reads the real clock through the
 * shared service.
 */
#include "foundation/time/rlm.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace ft = foundation::time;
using ft::kInvalidTime;

namespace {

using testsupport::InTimeZone;

// From 05.03.2024 to 01.01.2060 there are 13085 days. 13085 * 86400 = 1130544000 seconds, less the
// 50829 seconds of 14:07:09, gives the distance below zero.
constexpr std::int32_t k20240305_140709 = -1130493171;  // 05.03.2024 14:07:09

TEST(TimeTexts, DateAndTimeFormatsOfOneSecond) {
    ft::TRlm rlm;
    const std::int32_t s = k20240305_140709;
    EXPECT_EQ(rlm.ReturnDateTimeString(s), "05.03.2024 14:07:09");
    EXPECT_EQ(rlm.returnDateString4DigitYear(s), "05.03.2024");
    EXPECT_EQ(rlm.returnDateStringLong(s), "05.03.2024");
    EXPECT_EQ(rlm.returnDateString2DigitYear(s), "05.03.24");
    EXPECT_EQ(rlm.ReturnLongYear(s), "2024");
    EXPECT_EQ(rlm.ReturnTimeString(s), "14:07:09");
    EXPECT_EQ(rlm.returnMMSSPallund(s), "14:07:09");
    EXPECT_EQ(rlm.GetDateTimeForFileName(s), "2024-03-05_14-07-09");
    EXPECT_EQ(rlm.ReturnDateTimeString(-1), "31.12.2059 23:59:59");
    EXPECT_EQ(rlm.ReturnDateTimeString(2147483647), "20.01.2128 03:14:07");
}

// kInvalidTime is itself a point on the scale, 24836 days before its zero, so a formatter has to
// test for it to give an empty text.
TEST(TimeTexts, InvalidMarkerIsEmptyWhereTheFormatSaysSo) {
    ft::TRlm rlm;
    EXPECT_EQ(rlm.ReturnTimeString(kInvalidTime), "");
    EXPECT_EQ(rlm.returnMMSSPallund(kInvalidTime), "");
    EXPECT_EQ(rlm.ReturnDateTimeStringZB(kInvalidTime), "");
    EXPECT_EQ(rlm.ReturnDateTimeStringZB64(kInvalidTime), "");
    // The full date text shows any value, the marker included.
    EXPECT_EQ(rlm.ReturnDateTimeString(kInvalidTime), "02.01.1992 00:00:00");
}

TEST(TimeTexts, Durations) {
    ft::TRlm rlm;
    struct ZB {
        std::int64_t secs;
        const char* text;
    };
    // Days are cut toward zero and a negative rest is lifted by one day: -90061 is -1 day and
    // -3661 seconds, and -3661 + 86400 = 82739 reads 22:58:59. In the same way -3600 becomes 0
    // days and 23:00:00.
    for (const ZB c : {ZB{90061, "1/ 01:01:01"}, ZB{-3600, "0/ 23:00:00"}, ZB{0, "0/ 00:00:00"},
                       ZB{86400, "1/ 00:00:00"}, ZB{-90061, "-1/ 22:58:59"}}) {
        EXPECT_EQ(rlm.ReturnDateTimeStringZB(static_cast<std::int32_t>(c.secs)), c.text) << c.secs;
        EXPECT_EQ(rlm.ReturnDateTimeStringZB64(c.secs), c.text) << c.secs;
    }
    // 146000 days are 12614400000 seconds, too many for 32 bits, so just the 64-bit form is asked.
    EXPECT_EQ(rlm.ReturnDateTimeStringZB64(400LL * 86400 * 365 + 5), "146000/ 00:00:05");

    struct Zeit {
        std::int64_t secs;
        const char* text;
    };
    // Hours are not carried into days here, unlike in the ZB texts: 90000 seconds give 25:00:00,
    // not a day and an hour.
    for (const Zeit c : {Zeit{3661, "01:01:01"}, Zeit{0, "00:00:00"}, Zeit{86399, "23:59:59"},
                         Zeit{90000, "25:00:00"}, Zeit{359999, "99:59:59"},
                         // From 100 hours on every hour digit is shown (not "10:00:00").
                         Zeit{360000, "100:00:00"}, Zeit{3600000 + 61, "1000:01:01"},
                         // The sign is dropped.
                         Zeit{-3661, "01:01:01"}}) {
        EXPECT_EQ(rlm.MakeZeitString(c.secs), c.text) << c.secs;
    }
}

TEST(TimeTexts, ParsingTimesOfDay) {
    ft::TRlm rlm;
    struct Case {
        const char* text;
        std::int32_t secs;
    };
    // All three fields are needed, with hours up to 23 and minutes and seconds up to 59. One-digit
    // fields are accepted and text after the seconds is ignored, so 12:30:45xyz is 43200 + 1800 +
    // 45 = 45045.
    const Case cases[] = {
        {"23:59:59", 86399},
        {"00:00:00", 0},
        {"1:2:3", 3723},
        {"12:30:45xyz", 45045},
        {"24:00:00", kInvalidTime},
        {"12:60:00", kInvalidTime},
        {"12:00:60", kInvalidTime},
        {"", kInvalidTime},
        {"12", kInvalidTime},
        {"ab:cd:ef", kInvalidTime},
        {"123:00:00", kInvalidTime},
        {"-1:00:00", kInvalidTime},
        {"12:00", kInvalidTime},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rlm.MakeZeitLong(QString::fromLatin1(c.text)), c.secs) << c.text;
    }
}

TEST(TimeTexts, ParsingDateTimesWithTwoOrFourDigitYears) {
    ft::TRlm rlm;
    // Two-digit years from 96 up belong to the 1900s and those up to 95 to the 2000s, so these two
    // dates lie on either side of that border.
    const std::int32_t of19960305 = rlm.ConvertDateTimeToSecs(3, 5, 0, 0, 0, 1996);
    const std::int32_t of20950305 = rlm.ConvertDateTimeToSecs(3, 5, 0, 0, 0, 2095);
    struct Case {
        const char* text;
        std::int32_t secs;
    };
    const Case cases[] = {
        {"05.03.24 14:07:09", k20240305_140709},
        {"05.03.2024 14:07:09", k20240305_140709},
        {"05/03/2024 14:07:09", k20240305_140709},
        {"05.03.2024 14:07:09 and more", k20240305_140709},  // cut to 19 characters
        {"05.03.96 00:00:00", of19960305},
        {"05.03.95 00:00:00", of20950305},
        {"05.03.2024", kInvalidTime},  // no time
        {"xx.03.2024 14:07:09", kInvalidTime},
        {"31.02.2024 00:00:00", kInvalidTime},  // no such day
        {"05.03.2024 25:00:00", kInvalidTime},
        {"", kInvalidTime},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rlm.MAkeLongFromString(QString::fromLatin1(c.text)), c.secs) << c.text;
    }
    // Round trip through the text over the years of the scale.
    for (std::int64_t s = kInvalidTime; s <= 2147483647; s += 86400 * 97 + 3607) {
        // The loop counter has 64 bits because its last step passes 2147483647, where a 32-bit one
        // would overflow. A step of 97 days and 3607 seconds also moves the time of day, by
        // 1:00:07.
        const auto secs = static_cast<std::int32_t>(s);
        // The first value, kInvalidTime, makes the round trip too, since its text 02.01.1992
        // 00:00:00 parses to that same number.
        ASSERT_EQ(rlm.MAkeLongFromString(rlm.ReturnDateTimeString(secs)), secs);
    }
}

TEST(TimeTexts, SmallTextHelpers) {
    ft::TRlm rlm;
    EXPECT_EQ(rlm.return4DigitYear("00"), "2000");
    EXPECT_EQ(rlm.return4DigitYear("95"), "2095");
    EXPECT_EQ(rlm.return4DigitYear("96"), "1996");
    EXPECT_EQ(rlm.return4DigitYear("99"), "1999");
    // Text that is no number comes back unchanged.
    EXPECT_EQ(rlm.return4DigitYear("x1"), "x1");
    EXPECT_EQ(rlm.LeadingZero("7"), "07");
    EXPECT_EQ(rlm.LeadingZero("17"), "17");
    EXPECT_EQ(rlm.LeadingZero(""), "");
}

TEST(TimeTexts, IsoTextCarriesTheOffsetValidAtThatLocalTime) {
    InTimeZone berlin("Europe/Berlin");
    ft::TRlm rlm;
    // "Now" is a summer day; winter values must still say +01:00.
    rlm.setClockForTesting([] { return std::chrono::system_clock::from_time_t(1720000000); });  // July 2024
    struct Case {
        const char* local;
        const char* iso;
    };
    const Case cases[] = {
        {"15.01.2024 12:00:00", "2024-01-15T12:00:00+01:00"},
        {"15.07.2024 12:00:00", "2024-07-15T12:00:00+02:00"},
        {"31.03.2024 01:59:59", "2024-03-31T01:59:59+01:00"},
        {"31.03.2024 02:30:00", "2024-03-31T02:30:00+01:00"},  // skipped hour: standard time
        {"31.03.2024 03:00:00", "2024-03-31T03:00:00+02:00"},
        {"27.10.2024 01:59:59", "2024-10-27T01:59:59+02:00"},
        {"27.10.2024 02:30:00", "2024-10-27T02:30:00+01:00"},  // repeated hour: standard time
        {"27.10.2024 03:00:00", "2024-10-27T03:00:00+01:00"},
        {"05.03.2060 10:00:00", "2060-03-05T10:00:00+01:00"},
    };
    for (const auto& c : cases) {
        // The parsed seconds carry no zone, so the offset has to be found from the local date
        // itself and not from the current one.
        EXPECT_EQ(rlm.GetDateTimeInStandard(rlm.MAkeLongFromString(QString::fromLatin1(c.local))), c.iso)
            << c.local;
    }
    {
        InTimeZone newYork("America/New_York");
        // On 5 March New York is still on standard time, as its summer time began on 10 March
        // 2024.
        EXPECT_EQ(rlm.GetDateTimeInStandard(k20240305_140709), "2024-03-05T14:07:09-05:00");
    }
    {
        InTimeZone india("Asia/Kolkata");
        // A zone with a half-hour offset shows that the offset's minutes are kept.
        EXPECT_EQ(rlm.GetDateTimeInStandard(k20240305_140709), "2024-03-05T14:07:09+05:30");
    }
}

TEST(TimeClock, NowIsTheLocalWallClockWithoutMilliseconds) {
    InTimeZone berlin("Europe/Berlin");
    ft::TRlm rlm;
    // 5 March 2024 13:07:09.750 UTC = 14:07:09.750 in Berlin.
    const auto at = std::chrono::system_clock::from_time_t(1709644029) + std::chrono::milliseconds(750);
    rlm.setClockForTesting([at] { return at; });
    // The 750 milliseconds are cut off, not rounded up to second 10.
    EXPECT_EQ(rlm.GetMomentanesDatum(), k20240305_140709);
    EXPECT_EQ(rlm.GMD(), k20240305_140709);
    // NowUTC counts in days and keeps the fraction: day 45356 plus 13:07:09.75 as a part of 86400
    // seconds. The tolerance of 1e-9 days is below 0.1 milliseconds.
    EXPECT_NEAR(rlm.NowUTC(), 45356 + (13 * 3600 + 7 * 60 + 9.75) / 86400.0, 1e-9);
    // The offset is given in days too: one hour in March, two once the clock stands in July.
    EXPECT_DOUBLE_EQ(rlm.GetDateTimeDiffToStandard(), 1.0 / 24);
    rlm.setClockForTesting([] { return std::chrono::system_clock::from_time_t(1720000000); });
    EXPECT_DOUBLE_EQ(rlm.GetDateTimeDiffToStandard(), 2.0 / 24);
}

TEST(TimeClock, HeldTimeStaysAcrossASecondBoundary) {
    ft::TRlm rlm;
    auto at = std::chrono::system_clock::from_time_t(1709644029) + std::chrono::milliseconds(900);
    // Captured by reference, so that raising at further down moves the clock this object sees.
    rlm.setClockForTesting([&at] { return at; });
    // Before the first cycle the current time is returned.
    EXPECT_EQ(rlm.GetTimeHolded(), rlm.GMD());

    const std::int32_t cycleTime = rlm.GMD();
    rlm.Set_GMD(cycleTime);
    at += std::chrono::milliseconds(200);  // the clock passes the next whole second
    // 900 + 200 milliseconds pass one whole second, so the running time counts on while the held
    // one stays.
    EXPECT_EQ(rlm.GMD(), cycleTime + 1);
    EXPECT_EQ(rlm.GetTimeHolded(), cycleTime);
    at += std::chrono::hours(1);
    EXPECT_EQ(rlm.GetTimeHolded(), cycleTime);
    rlm.Set_GMD(rlm.GMD());
    // 0.9 + 0.2 + 3600 seconds make 3601.1, cut to 3601 whole seconds after cycleTime.
    EXPECT_EQ(rlm.GetTimeHolded(), cycleTime + 3601);
}

TEST(TimeClock, ProcessWideServiceReadsTheSystemClock) {
    ft::TRlm& service = ft::rlm();
    EXPECT_EQ(&service, &ft::rlm());
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The arguments run month, day, second, minute, hour, year, while tm counts months from 0 and
    // years from 1900.
    const std::int32_t expected = service.ConvertDateTimeToSecs(tm.tm_mon + 1, tm.tm_mday, tm.tm_sec,
                                                                tm.tm_min, tm.tm_hour, tm.tm_year + 1900);
    // The clock is read twice, so a second may turn over in between.
    EXPECT_NEAR(service.GMD(), expected, 2);
    EXPECT_LT(service.GMD(), 0);  // present-day values are negative
}

}  // namespace
