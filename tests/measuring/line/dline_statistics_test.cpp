// Time search, window and whole-line statistics, value at a time, slope, mean interval and time lists
// of a data line.
#include "measuring/line/dline.h"

#include "line_fixture.h"
#include "logger/setup/cycle_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;

namespace {

// A formula line (values kept as floats) with samples at given times.
class StatLine : public ::testing::Test {
protected:
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    TDLine line{&record};

    // Appends behind the samples already there, so repeated calls continue the series. Sample
    // numbers start at 1, hence getAnzahl() + 1.
    void add(std::initializer_list<std::pair<std::int32_t, double>> samples) {
        for (const auto& [time, value] : samples) {
            TWertRecord r;
            BelegeWertRecord(r, time, 0, value);
            line.AddDatenNoAction(line.getAnzahl() + 1, r);
        }
    }
    // Sets the time range that BerechneVarianz and GetStatistics work on. Both ends belong to it.
    void window(std::int32_t low, std::int32_t high) {
        line.setLow(0, low);
        line.setHigh(0, high);
    }
};

TEST_F(StatLine, FindIndexOnEitherSideOfTheSamples) {
    add({{10, 1}, {20, 2}, {30, 3}});
    struct Case {
        std::int32_t time;
        std::uint8_t before;
        std::int32_t index;
    };
    // With before = 0 the search gives the first sample at or after the time, with before = 1 the
    // last one at or before it. Time 25 lies between samples 2 and 3 and so gives 3 or 2. Beyond
    // the ends the result is 0 or count + 1, here 4, which is no sample number, so callers have to
    // check the range.
    const Case cases[] = {{20, 0, 2}, {20, 1, 2}, {25, 0, 3}, {25, 1, 2},
                          {5, 1, 0},  {5, 0, 1},  {35, 0, 4}, {35, 1, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(line.FindIndex(c.time, c.before), c.index) << c.time << " before " << int(c.before);
    }
    TWertAnZeitRecord r;
    // Between two samples the value is not interpolated: 25 takes the next sample, number 3 at
    // time 30, and found stays 0 because the time is not met exactly.
    line.getWertAnZeit(25, r);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.index, 3);
    line.getWertAnZeit(35, r);
    EXPECT_EQ(r.value, ft::kNoValue);
    EXPECT_EQ(r.found, 0);
}

TEST_F(StatLine, FindSteigungsIndexTakesTheNearestSample) {
    add({{10, 1}, {20, 2}, {30, 3}, {40, 4}});
    // A tie goes to the later sample: 25 is 5 away from both 20 and 30 and gives 3. Times outside
    // the series give the first or last sample, so unlike FindIndex the result here is a usable
    // number.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{24, 2}, {25, 3}, {5, 1},
                                                           {35, 4}, {30, 3}, {99, 4}};
    for (const auto& [time, index] : cases) {
        EXPECT_EQ(line.FindSteigungsIndex(time), index) << time;
    }
}

TEST_F(StatLine, ValueAtATimeCarriesTheLimitStateAndGaps) {
    record.setLowerLimit(0);
    record.setUpperLimit(10);
    add({{10, 5}, {20, 12}, {30, -1}});
    TWertRecord gap;
    BelegeWertRecord(gap, 40, 0, ft::kNoValue);
    // The value marker together with the error flag is what the lookup is expected to report as a
    // gap.
    gap.Fehler = 1;
    line.AddDatenNoAction(4, gap);
    // With limits 0 and 10, state 0 is within them (5), 1 above (12) and 2 below (-1).
    const std::pair<std::int32_t, std::uint8_t> states[] = {{10, 0}, {20, 1}, {30, 2}};
    for (const auto& [time, state] : states) {
        TWertAnZeitRecord r;
        line.getWertAnZeit(time, r);
        EXPECT_EQ(r.state, state) << time;
        EXPECT_EQ(r.found, 1);
        EXPECT_EQ(r.gap, 0);
    }
    TWertAnZeitRecord r;
    line.getWertAnZeit(40, r);
    EXPECT_EQ(r.gap, 1);
}

TEST_F(StatLine, WindowStatisticsOfTwoValues) {
    record.setUnitIndex(7);
    const char* units[] = {"m/s", "°C"};
    for (const char* name : units) {
        // The name decides whether a turbulence is returned. It is captured by value because the
        // service keeps the function beyond this pass of the loop.
        services().unitName = [name](std::int32_t) { return QString::fromUtf8(name); };
        // Without emptying the line the second pass would append to the first and compute over
        // four values.
        line.Deldaten();
        add({{10, 2}, {20, 4}});
        window(0, 100);
        TStatistics s{};
        const double turbulence = line.BerechneVarianz(s);
        EXPECT_EQ(s[kStatMin], 2) << name;
        EXPECT_EQ(s[kStatMax], 4);
        EXPECT_EQ(s[kStatMean], 3);
        // The sum 2 + 4 divided by n - 1 = 1, where the plain mean divides by n = 2.
        EXPECT_EQ(s[kStatCorrectedMean], 6);
        // The squared distances from the mean 3 are 1 and 1, and their sum is divided by n - 1 =
        // 1.
        EXPECT_DOUBLE_EQ(s[kStatVariance], 2);
        EXPECT_NEAR(s[kStatDeviation], 1.41421356, 1e-8);
        if (QString::fromUtf8(name) == QStringLiteral("m/s")) {
            // The deviation as a percentage of the mean: 100 * 1.41421356 / 3.
            EXPECT_NEAR(turbulence, 47.1404520, 1e-6);
        } else {
            EXPECT_EQ(turbulence, ft::kNoValue);
        }
    }
}

TEST_F(StatLine, WindowEdgeCases) {
    // One valid value: no spread, no corrected mean.
    add({{10, 5}});
    window(0, 100);
    TStatistics s{};
    line.BerechneVarianz(s);
    EXPECT_EQ(s[kStatVariance], 0);
    EXPECT_EQ(s[kStatDeviation], 0);
    // With one value n - 1 is 0, so there is no quotient to give and the marker stands in for it.
    EXPECT_EQ(s[kStatCorrectedMean], ft::kNoValue);

    // The spread of values below zero is taken as it is.
    line.Deldaten();
    add({{10, -5}, {20, 5}});
    window(0, 100);
    line.BerechneVarianz(s);
    // The mean is 0, so the variance is (25 + 25) / 1.
    EXPECT_DOUBLE_EQ(s[kStatVariance], 50);

    // Markers, and samples whose Flag2 is clear, count for nothing; the window is inclusive.
    TWertRecord invalid;
    BelegeWertRecord(invalid, 35, 0, 50);
    invalid.Flag2 = 0;
    line.Deldaten();
    add({{10, 1}, {20, ft::kNoValue}, {30, 3}});
    line.AddDatenNoAction(4, invalid);
    add({{40, 5}, {50, 1000}});
    // Leaves the values 1, 3 and 5 with mean 3. The sample at 10 lies on the lower bound and still
    // counts, while the 1000 at time 50 is outside. The 50 at time 35 would show up as the maximum
    // if its cleared Flag2 were ignored.
    window(10, 45);
    line.GetStatistics(0, s);
    EXPECT_EQ(s[kStatMin], 1);
    EXPECT_EQ(s[kStatMax], 5);
    EXPECT_EQ(s[kStatMean], 3);
}

TEST_F(StatLine, ExtendByLimitsOnlyWhileLimitLinesShow) {
    record.setLowerLimit(10);
    record.setUpperLimit(20);
    add({{10, 12}, {20, 18}});
    window(0, 100);
    TStatistics s{};
    // The first argument asks for the range to be widened to the limits, but has no effect while
    // ShowLV is 0.
    line.GetStatistics(1, s);
    EXPECT_EQ(s[kStatMin], 12);
    line.display().ShowLV = 1;
    line.GetStatistics(1, s);
    // With the limit lines shown the range reaches 0.5 beyond the limits 10 and 20, so that they
    // do not lie on its edge.
    EXPECT_EQ(s[kStatMin], 9.5);
    EXPECT_EQ(s[kStatMax], 20.5);
}

TEST_F(StatLine, NewSamplesInvalidateTheCachedStatistics) {
    add({{10, 2}, {20, 4}});
    window(0, 100);
    TStatistics s{};
    // Fills the cache with a maximum of 4. If the overwrite below did not invalidate it, the
    // second call would still return 4.
    line.GetStatistics(0, s);
    TWertRecord r;
    BelegeWertRecord(r, 20, 0, 10);
    line.AddDatenNoAction(2, r);  // overwrites the sample at 20
    line.GetStatistics(0, s);
    EXPECT_EQ(s[kStatMax], 10);
}

TEST_F(StatLine, WholeLineStatisticsIncludeThePendingSample) {
    EXPECT_EQ(line.GetWholeStatisticMax(), ft::kNoValue);
    {
        // The block ends the life of the object returned by samples() before the line is queried
        // again.
        auto samples = line.samples();
        BelegeWertRecord(samples->PendingSample, 5, 0, 7.5);
        samples->PendingValid = 1;
    }
    EXPECT_EQ(line.GetWholeStatisticMax(), 7.5);
    add({{10, 2}, {20, ft::kPumpStart}, {30, 4}});
    // The maximum still comes from the pending sample, the minimum from the stored ones. The pump
    // marker is skipped, so the mean is (7.5 + 2 + 4) / 3.
    EXPECT_EQ(line.GetWholeStatisticMax(), 7.5);
    EXPECT_EQ(line.GetWholeStatisticMin(), 2);
    EXPECT_DOUBLE_EQ(line.GetWholeStatisticMittel(), 13.5 / 3);
}

TEST_F(StatLine, MeanSampleInterval) {
    EXPECT_EQ(line.getmittlereZyklusZeit(), ft::kInvalidTime);
    add({{0, 1}});
    EXPECT_EQ(line.getmittlereZyklusZeit(), ft::kInvalidTime);
    // A single sample has no interval. The getter reports that as kInvalidTime, whereas this
    // method falls back to the configured cycle time.
    EXPECT_EQ(line.BerechnemittlereZyklusZeit(), logger::setup::Zyklus().getZyklusZeit());
    // The intervals are 60, 60, 61 and 119. Their plain mean would be about 75, so the expected 60
    // shows that one long interval must not pull the result up.
    add({{60, 1}, {120, 1}, {181, 1}, {300, 1}});
    EXPECT_EQ(line.getmittlereZyklusZeit(), 60);
    line.Deldaten();
    add({{0, 1}, {100, ft::kNoValue}, {130, 1}, {160, 1}, {190, 1}});
    EXPECT_EQ(line.getmittlereZyklusZeit(), 30);  // no pair across the marker
}

TEST_F(StatLine, SlopeWithAndWithoutAMarkerPoint) {
    for (bool marker : {false, true}) {
        line.Deldaten();
        add({{1000, 1.0}});
        if (marker) {
            // Lies between the first two values and must not enter the fit: both passes expect the
            // same slope, (3 - 1) / 20 = 0.1.
            add({{1005, ft::kPumpStop}});
        }
        add({{1010, 2.0}, {1020, 3.0}});
        TSteigungRecord s;
        line.ErmittleSteigung(1000, 1020, s);
        EXPECT_NEAR(static_cast<double>(s.slope), 0.1, 1e-12) << marker;
        EXPECT_NEAR(static_cast<double>(s.startValue), 1.0, 1e-9);
        EXPECT_NEAR(static_cast<double>(s.endValue), 3.0, 1e-9);
        EXPECT_EQ(s.start, 1000);
        EXPECT_EQ(s.end, 1020);
    }
    // A marker at the interval's start: the fit is still evaluated at the cursor times themselves.
    line.Deldaten();
    // Only the three values from 1010 on can be fitted. Carried back to 1000 the line gives 2.0 -
    // 10 * 0.1 = 1.0, although the sample there is a marker.
    add({{1000, ft::kPumpStop}, {1010, 2.0}, {1020, 3.0}, {1030, 4.0}});
    TSteigungRecord shifted;
    line.ErmittleSteigung(1000, 1030, shifted);
    EXPECT_NEAR(static_cast<double>(shifted.slope), 0.1, 1e-12);
    EXPECT_NEAR(static_cast<double>(shifted.startValue), 1.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(shifted.endValue), 4.0, 1e-9);
    TDLine empty{&record};
    TSteigungRecord s;
    empty.ErmittleSteigung(0, 10, s);
    EXPECT_EQ(s.slope, ft::kNoValue);
}

TEST_F(StatLine, TimeListTakesSampleTimesOnceAndInOrder) {
    record.setUpperLimit(10);
    // Deliberately out of time order, so the order found in the list is the list's own work. The
    // first sample is the one at 30, not the earliest.
    add({{30, 1}, {10, 20}, {20, ft::kNoValue}});
    TWertRecord error;
    BelegeWertRecord(error, 40, 0, ft::kNoValue);
    error.Fehler = 1;
    line.AddDatenNoAction(4, error);
    stats::tMonsterList<TTimeEntry> list;
    // Sorting and the rejection of duplicates have to be set up before filling. Both depend on
    // OnCompare, which looks at the time alone.
    list.Sorted = true;
    list.Duplicates = false;
    list.OnCompare = [](const TTimeEntry* a, const TTimeEntry* b) {
        return static_cast<std::int16_t>(TDLine::TimeCompare(a->time, b->time));
    };
    line.TimeMonsterListFuellen(0, list, 0);
    line.TimeMonsterListFuellen(0, list, 0);  // the second pass adds nothing
    // The times 10, 20 and 30. The plain marker at 20 is listed, the error sample at 40 is not.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0]->time, 10);
    EXPECT_EQ(list[2]->time, 30);
    EXPECT_EQ(list[0]->ms, ft::kInvalidTime);
    list.Clear();
    // The first sample is at 30, so the violation at 10 becomes -20 and the marker at 20 becomes
    // -10. The value 1 at time 30 is within the limit and drops out.
    line.TimeMonsterListFuellen(1, list, 1);  // violations and markers, shifted to the first sample
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->time, -20);
    EXPECT_EQ(list[1]->time, -10);
}

}  // namespace
