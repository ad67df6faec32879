// The mean kinetic temperature of lines over day and week intervals, against an independent long
// double computation; the intervals of a period, the report texts and the validation file.
#include "mkt_fixture.h"
#include "reports/mkt/mkt_calc.h"
#include "reports/mkt/mkt_executor.h"

#include "foundation/settings/folders.h"
#include "foundation/time/markers.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace reports::mkt {
namespace {

using measuring::line::TDLine;
using testing::MktTest;
using testing::Samples;
using testing::secs;
using testing::steady;

// MKT in °C of interval means in °C, with the default constants and 273.1 K for 0 °C.
long double referenceMkt(std::initializer_list<long double> celsius) {
    // With these constants deltaH / r is 83.144 / 0.0083144 = 10000, so each term is exp(-10000 /
    // T). For 25 °C, T is 298.1 and the exponent about -33.55.
    const long double deltaH = 83.144L;
    const long double r = 0.0083144L;
    long double sum = 0;
    for (long double c : celsius) {
        sum += std::exp(-deltaH / (r * (c + 273.1L)));
    }
    // The logarithm of the averaged terms is turned back into a temperature. For 20 and 30 °C this
    // gives 26.26 °C, above the plain mean of 25, because the warmer term is about three times as
    // large. Each interval weighs the same, however many samples it holds.
    return deltaH / r / -std::log(sum / static_cast<long double>(celsius.size())) - 273.1L;
}

// The parts are appended in the order given, without sorting, so callers pass them in order of
// time.
Samples concat(std::initializer_list<Samples> parts) {
    Samples all;
    for (const Samples& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

class MktCalcTest : public MktTest {
protected:
    // Stores a definition of the lines and periods, then runs it as the job copy does.
    std::unique_ptr<TMKTExecutor> run(const std::vector<const TDLine*>& chosen, const TTimeList& periods,
                                      const MktParameters& p, bool validationFiles = false) {
        TMKTSaveClass& d = MktSaveClass();
        // Resetting first keeps lines, periods or constants of an earlier run out of this one, as
        // a test may call run several times.
        d.Initialize();
        std::vector<measuring::line::TDLineView> views;
        for (const TDLine* line : chosen) {
            views.emplace_back(*line);
        }
        d.SetLineList(views);
        d.SetTimeList(periods);
        d.SetR(p.r);
        d.SetDeltaH(p.deltaH);
        d.SetMeanType(p.meanType);
        d.SetExtendInCompleteIntervals(p.extendIncompleteIntervals);
        d.SetMKTInKelvin(p.inKelvin);
        d.SetMKTName("Run");
        EXPECT_TRUE(d.SaveMKTConfig());
        // The definition is emptied again after the save, so the executor cannot work with the
        // values set above and has to get them from the stored "Run".
        d.Initialize();
        auto executor = std::make_unique<TMKTExecutor>(d, MktJob{"Run", {}, "Anna", validationFiles});
        EXPECT_EQ(executor->PrepareMKTReports(), !chosen.empty() && !periods.empty());
        executor->Execute();
        return executor;
    }
};

TEST_F(MktCalcTest, TableOfLinesAndPeriods) {
    const std::int32_t mar1 = secs(1, 3, 2024);
    const std::int32_t day = 86400;
    struct Case {
        const char* what;
        QString unit;
        Samples samples;
        TTimeRecord period;
        MktParameters p;
        long double expected;  // in the line's unit (or kelvin)
        const char* text;
        int cycle = 0;  // the program's cycle time, for the completeness check
    };
    MktParameters week;
    week.meanType = kWeekMean;
    MktParameters dayMinMax;
    dayMinMax.meanType = kDayMinMax;
    MktParameters weekMinMax;
    weekMinMax.meanType = kWeekMinMax;
    MktParameters checked;
    // With this off, intervals that lack samples are dropped. How many samples a day needs follows
    // from the cycle time, so the case using it sets one.
    checked.extendIncompleteIntervals = false;
    MktParameters kelvin;
    // 25 °C comes out as 298.1 K, since 0 °C counts as 273.1 K and not as 273.15 K.
    kelvin.inKelvin = true;
    // 24 hourly samples from midnight end at 23:00, so each part fills exactly one day.
    const Samples twentyThenThirty = concat({steady(mar1, 3600, 24, 20), steady(mar1 + day, 3600, 24, 30)});
    // The first part starts 43200 s, or 12 hours, after midnight and its 24 half-hourly samples
    // end at 23:30. At a cycle of 1800 s a full day has 86400 / 1800 = 48 samples, so the first
    // day is half filled and the second complete. Unchecked, both days count; checked, only the 30
    // °C day remains.
    const Samples fromNoon = concat({steady(mar1 + 43200, 1800, 24, 20), steady(mar1 + day, 1800, 48, 30)});
    const Samples spread = steady(mar1, 3600, 24, 20);
    Samples minMax = spread;
    minMax[3].second = 10;
    minMax[7].second = 40;  // mean about 20.8, middle of 10 and 40 = 25
    // 3 March 2024 is a Sunday. Sample 5 lies on it at 05:00, while sample 50 is 50 hours after
    // its start, on Tuesday at 02:00, so the two extremes fall into different Monday weeks. The
    // middles 10 and 35 give 29.06 °C.
    Samples weekMinMaxSamples = steady(secs(3, 3, 2024), 3600, 72, 20);
    weekMinMaxSamples[5].second = 0;
    weekMinMaxSamples[50].second = 50;  // two weeks, each (0+20)/2 = 10 and (20+50)/2 = 35
    // The week changes at midnight after the first 24 samples. One week has 24 samples and the
    // other 48, yet both weigh the same, so the result equals that of two days at 20 and 30 °C.
    const Samples sundayThenMonday =
        concat({steady(secs(3, 3, 2024), 3600, 24, 20), steady(secs(4, 3, 2024), 3600, 48, 30)});
    // The third day holds one sample of 100 at 01:00, which would pull the result far up if a
    // single sample made an interval.
    Samples withMarkers = concat({steady(mar1, 3600, 24, 20), steady(mar1 + day, 3600, 24, 30),
                                  steady(mar1 + 2 * day + 3600, 3600, 1, 100)});
    // Samples 30 and 31 belong to the second day, at 06:00 and 07:00. The other 22 samples of that
    // day still average 30, so leaving the markers out changes nothing.
    withMarkers[30].second = foundation::time::kNoValue;
    withMarkers[31].second = foundation::time::kDeviceErrorK;
    // A period's end at midnight takes in that whole day: {mar1, mar1 + day} covers 1 and 2 March,
    // {mar1, mar1} just 1 March.
    const Case cases[] = {
        {"constant 25 °C", "°C", steady(mar1, 3600, 48, 25), {mar1, mar1 + day}, {}, 25.0L, "25.00 °C"},
        {"a day at 20 °C and a day at 30 °C", "°C", twentyThenThirty, {mar1, mar1 + day}, {},
         referenceMkt({20, 30}), "26.26 °C"},
        {"first day from noon, used", "°C", fromNoon, {mar1, mar1 + day}, {}, referenceMkt({20, 30}), "26.26 °C"},
        {"first day from noon, checked", "°C", fromNoon, {mar1, mar1 + day}, checked, 30.0L, "30.00 °C", 1800},
        {"weeks from Monday over Sunday to Tuesday", "°C", sundayThenMonday, {secs(3, 3, 2024), secs(5, 3, 2024)},
         week, referenceMkt({20, 30}), "26.26 °C"},
        {"day: middle of lowest and highest", "°C", minMax, {mar1, mar1}, dayMinMax, 25.0L, "25.00 °C"},
        {"week: middle of lowest and highest", "°C", weekMinMaxSamples, {secs(3, 3, 2024), secs(5, 3, 2024)},
         weekMinMax, referenceMkt({10, 35}), "29.06 °C"},
        {"a humidity line counts as kelvin", "%H", steady(mar1, 3600, 24, 300), {mar1, mar1}, {}, 300.0L,
         "300.00 %H"},
        {"a Fahrenheit line", "°F", steady(mar1, 3600, 24, 77), {mar1, mar1}, {}, 77.0L, "77.00 °F"},
        // The unit is written as it is, after a blank of its own: " K" leaves two blanks.
        {"in kelvin", "°C", steady(mar1, 3600, 24, 25), {mar1, mar1}, kelvin, 298.1L, "298.10  K"},
        {"no value in kelvin", "°C", {}, {mar1, mar1}, kelvin, foundation::time::kNoValue, "---  K"},
        {"a unit text with a leading blank", " %rF", steady(mar1, 3600, 24, 50), {mar1, mar1}, {}, 50.0L,
         "50.00  %rF"},
        {"no value in the line's unit", "°F", {}, {mar1, mar1}, {}, foundation::time::kNoValue, "--- °F"},
        {"markers and a single sample left out", "°C", withMarkers, {mar1, mar1 + 2 * day}, {},
         referenceMkt({20, 30}), "26.26 °C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cycle time is set for each case, zero included, so no case inherits the value of the
        // one before.
        logger::setup::Zyklus().SetZyklusZeit(c.cycle);
        const TDLine& line = valueLine(c.unit, c.samples);
        const auto executor = run({&line}, {c.period}, c.p);
        const TMKTCalc* calc = executor->GetMKTResult(0);
        ASSERT_NE(calc, nullptr);
        EXPECT_NEAR(calc->GetMKT(0), static_cast<double>(c.expected), 1e-9);
        EXPECT_EQ(calc->GetMKTAsString(0), QString::fromUtf8(c.text));
    }
    // The cycle time belongs to the program and not to this fixture, so it is put back to 0 for
    // the tests that follow.
    logger::setup::Zyklus().SetZyklusZeit(0);
}

// Ten days of irregular samples with markers and a day of a single sample, against a pass over the
// samples written out here: each day with two samples or more gives its mean (or the middle of its
// extremes), the period's actual span runs from the first to the last sample of those days.
TEST_F(MktCalcTest, RandomDaysMatchADirectPassOverTheirSamples) {
    const std::int32_t mar1 = secs(1, 3, 2024);
    const std::int32_t day = 86400;
    // The seed is fixed, so a failure can be repeated. The standard fixes the generator's sequence
    // but not the distributions' results, so another standard library may give other samples.
    std::mt19937 random(95);
    std::uniform_int_distribution<std::int32_t> step(1, 1800);
    std::uniform_real_distribution<double> celsius(-10.0, 40.0);
    std::uniform_int_distribution<int> percent(0, 99);
    Samples samples;
    // Steps are at least one second, which keeps the times strictly ascending, and at most half an
    // hour, which gives an ordinary day well over two samples.
    for (std::int32_t t = mar1 + step(random); t < mar1 + 10 * day; t += step(random)) {
        // The first sample of the fifth day is kept, and later ones are skipped once the last
        // stored sample lies on that day. The loop still advances the time, so it leaves the day
        // normally.
        if (t >= mar1 + 4 * day && t < mar1 + 5 * day && !samples.empty() &&
            samples.back().first >= mar1 + 4 * day) {
            continue;  // the fifth day holds one sample
        }
        const int p = percent(random);
        // Of the hundred possible numbers, 0 to 2 give a missing value and 3 and 4 a device error,
        // about 5 % markers. The other values pass through float, so the expected means are built
        // from numbers that single precision holds exactly.
        samples.emplace_back(t, p < 3   ? foundation::time::kNoValue
                                : p < 5 ? foundation::time::kDeviceErrorK
                                        : static_cast<double>(static_cast<float>(celsius(random))));
    }
    const TDLine& line = valueLine("°C", samples);
    TTimeList days;
    for (int d = 0; d < 10; ++d) {
        // Both ends belong to the day, so it stops one second before the next one starts and no
        // sample is counted twice.
        days.push_back({mar1 + d * day, mar1 + d * day + day - 1});
    }
    const TTimeList periods{{mar1, mar1 + 10 * day - 1}};
    // The outer list runs parallel to the periods: entry 0 holds the ten days of period 0.
    const std::vector<TTimeList> intervals{days};
    for (const std::uint8_t meanType : {kDayMean, kDayMinMax}) {
        SCOPED_TRACE(meanType);
        long double sum = 0;
        int n = 0;
        std::int32_t first = foundation::time::kInvalidTime;
        std::int32_t last = foundation::time::kInvalidTime;
        for (const TTimeRecord& d : days) {
            std::vector<std::pair<std::int32_t, double>> inDay;
            for (const auto& s : samples) {
                if (s.first >= d.start && s.first <= d.end) {
                    inDay.push_back(s);
                }
            }
            // Markers still count here, as they are filtered out only afterwards. A day with two
            // markers and nothing else would widen the actual span without adding a mean.
            if (inDay.size() < 2) {
                continue;
            }
            if (first == foundation::time::kInvalidTime) {
                first = inDay.front().first;
            }
            // The days are visited in ascending order, so the last assignment leaves the latest
            // sample.
            last = inDay.back().first;
            std::vector<double> values;
            for (const auto& s : inDay) {
                if (!foundation::time::compWrongData(s.second)) {
                    values.push_back(s.second);
                }
            }
            if (values.empty()) {
                continue;
            }
            long double c = 0;
            if (meanType == kDayMinMax) {
                const auto [low, high] = std::minmax_element(values.begin(), values.end());
                c = (static_cast<long double>(*low) + *high) / 2;
            } else {
                for (double v : values) {
                    c += v;
                }
                c /= static_cast<long double>(values.size());
            }
            sum += std::exp(-83.144L / (0.0083144L * (c + 273.1L)));
            ++n;
        }
        // This keeps the division by n below from meeting 0, and makes sure that enough days took
        // part for the comparison to mean something.
        ASSERT_GT(n, 5);
        const long double expected = 83.144L / 0.0083144L / -std::log(sum / n) - 273.1L;
        MktParameters p;
        p.meanType = meanType;
        // The calculator is used without a definition or an executor, so the test supplies the
        // intervals itself. The line has to be set before Run, and the results are read after it.
        TMKTCalc calc(p, periods, intervals);
        calc.SetLine(measuring::line::TDLineView(line));
        calc.Run();
        EXPECT_NEAR(calc.GetMKT(0), static_cast<double>(expected), 1e-9);
        EXPECT_EQ(calc.GetTatStart(0), first);
        EXPECT_EQ(calc.GetTatEnde(0), last);
    }
}

TEST_F(MktCalcTest, IntervalsOfPeriods) {
    // The line has no samples: the intervals follow from the period and the mean type alone.
    const TDLine& line = valueLine("°C", {});
    // 10:00 to 09:00 two days later: three whole days.
    auto executor = run({&line}, {{secs(1, 3, 2024, 10), secs(3, 3, 2024, 9)}}, {});
    EXPECT_EQ(executor->intervals().at(0),
              (TTimeList{{secs(1, 3, 2024), secs(1, 3, 2024, 23, 59, 59)},
                         {secs(2, 3, 2024), secs(2, 3, 2024, 23, 59, 59)},
                         {secs(3, 3, 2024), secs(3, 3, 2024, 23, 59, 59)}}));
    // Sunday to Tuesday in weeks: the Monday weeks of 26 February and 4 March.
    MktParameters week;
    week.meanType = kWeekMinMax;
    // The period lasts less than two days but touches two calendar weeks, so it is widened to both
    // of them in full, 14 days.
    executor = run({&line}, {{secs(3, 3, 2024, 12), secs(5, 3, 2024, 8)}}, week);
    EXPECT_EQ(executor->intervals().at(0),
              (TTimeList{{secs(26, 2, 2024), secs(3, 3, 2024, 23, 59, 59)},
                         {secs(4, 3, 2024), secs(10, 3, 2024, 23, 59, 59)}}));
}

TEST_F(MktCalcTest, NoValueAndReportTexts) {
    const std::int32_t mar1 = secs(1, 3, 2024);
    const TDLine& line = valueLine("°C", steady(mar1, 3600, 24, 25));
    // The line has samples on 1 March only, so the second period, in April, shows how a period
    // without data is reported.
    auto executor = run({&line}, {{mar1, mar1}, {secs(1, 4, 2024), secs(2, 4, 2024)}}, {});
    const TMKTCalc* calc = executor->GetMKTResult(0);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->GetCount(), 1);
    EXPECT_EQ(calc->GetMKT(1), foundation::time::kNoValue);
    EXPECT_EQ(calc->GetMKTAsString(1), "--- °C");
    EXPECT_EQ(executor->GetAuswertezeitraum(0), "01.03.2024 -> 01.03.2024");
    EXPECT_EQ(executor->GetTatsaechlicherZeitraum(0, 0), "01.03.2024 -> 01.03.2024");
    EXPECT_EQ(executor->GetTatsaechlicherZeitraum(0, 1), "--- -> ---");
    EXPECT_EQ(executor->GetTatsaechlicherZeitraum(1, 0), "- - - - - - -");
    EXPECT_EQ(executor->getMKTResultCount(), 0);
    EXPECT_EQ(executor->GetUser(), "Anna");
    // The shortest texts that read back as the constants (printf's 18 decimals would show noise).
    EXPECT_EQ(executor->GetDeltaH(), "83,144 kJ/mole");
    EXPECT_EQ(executor->GetR(), "0,0083144 kJ/mole*K");
    // A whole number keeps its decimal comma with no digit after it.
    EXPECT_EQ(shortestNumberText(83.0), "83,");

    // Constants of 0 make no number: the periods report none.
    MktParameters zero;
    // Only R is 0 here. It stands in the divisor of the exponent, so the result is "no value"
    // although the line has samples for the period.
    zero.r = 0;
    executor = run({&line}, {{mar1, mar1}}, zero);
    EXPECT_EQ(executor->GetMKTResult(0)->GetMKTAsString(0), "--- °C");
}

TEST_F(MktCalcTest, ValidationFileHoldsEveryPeriod) {
    const std::int32_t mar1 = secs(1, 3, 2024);
    const TDLine& line = valueLine("°C", concat({steady(mar1, 3600, 24, 20), steady(mar1 + 86400, 3600, 24, 30)}),
                                   "Room 1.5/Nord");
    MktParameters minMax;
    minMax.meanType = kDayMinMax;
    const auto executor = run({&line}, {{mar1, mar1}, {mar1 + 86400, mar1 + 86400}}, minMax, true);
    const QString file = executor->GetMKTResult(0)->validationFileName();
    const QString name = QFileInfo(file).fileName();
    EXPECT_TRUE(name.startsWith("2_")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".mkt"));
    // The last four characters, ".mkt", are cut off first, so that the dot of the extension does
    // not count. The blank and the dot in "Room 1.5/Nord" must both be gone from the rest.
    EXPECT_FALSE(name.chopped(4).contains(' ') || name.chopped(4).contains('.')) << name.toStdString();
    // If the "/" of the line text acted as a separator, the file would lie one folder deeper and
    // the two paths would differ.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(foundation::settings::welcherPfad(kMktFolderKind, false)).absoluteFilePath())
        << "a \"/\" in the line text stays in the name";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each period gives two lines ending in CR LF, its span and its numbers. The end is written as
    // it was given, at 00:00:00, although the samples of the whole day are evaluated.
    EXPECT_EQ(f.readAll(),
              "01.03.2024 00:00:00 -> 01.03.2024 00:00:00\r\n20.00,20.00\r\n"
              "02.03.2024 00:00:00 -> 02.03.2024 00:00:00\r\n30.00,30.00\r\n");
}

}  // namespace
}  // namespace reports::mkt
