// Sum and mean lines computed from a source line, and computed again from their stored definition
// once the source line holds more samples.
#include "measuring/line/sum_mean.h"

#include "foundation/app/global_notify.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "list_fixture.h"
#include "measuring/line/line_kind.h"
#include "measuring/list/derived_recalc.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using namespace measuring::line;

namespace {

// 5 March 2024 (day 5) or 6 March (day 6) at the time.
std::int32_t sumMeanAt(int day, int hour, int minute = 0, int second = 0) {
    // ConvertDateTimeToSecs takes month, day, second, minute, hour, year. All are plain integers,
    // so swapped arguments would compile and quietly give another time.
    return ft::rlm().ConvertDateTimeToSecs(3, day, second, minute, hour, 2024);
}

using Samples = std::vector<std::pair<std::int32_t, double>>;

// Hourly samples from 5 March 00:00 on.
Samples hourly(std::initializer_list<double> values) {
    Samples s;
    // Counts the hours from midnight: the first value lies at 00:00, the third at 02:00. The hour
    // is never carried into the next day, so a list should stay within 24 values.
    int h = 0;
    for (double v : values) {
        s.emplace_back(sumMeanAt(5, h++), v);
    }
    return s;
}

// Key of "l" in unitNames, and the unit a litre sum must end up with. It has to differ from 1, the
// entry source() overwrites.
constexpr std::int32_t kUnitLitre = 7;

// Holds one line list and the unit table behind the unit services. Every source line sits at
// device -1, channel -1, and derived lines are told apart by kind and number.
class SumMeanLines : public ProgramDirTest {
protected:
    SumMeanLines() {
        // The lambda reads unitNames at the time of the call, so a unit that source() enters later
        // is found too.
        services().unitName = [this](std::int32_t index) { return unitNames.value(index); };
        services().unitIndexOfName = [this](const QString& name) {
            // Searches the names for their index, the reverse of the lookup above; a name that is
            // not in the table gives -1.
            for (auto it = unitNames.begin(); it != unitNames.end(); ++it) {
                if (it.value() == name) {
                    return it.key();
                }
            }
            return -1;
        };
    }
    // A source line (a formula line: values kept as they are) in the unit.
    TDLine& source(const char* unit, const Samples& samples) {
        // Entry 1 is replaced on each call, so every case can bring its own unit under the same
        // index.
        unitNames[1] = QString::fromUtf8(unit);
        TKanalRecord& r = rig.record(-1, -1);
        r.setUnitIndex(1);
        rig.lines.Add(&r);
        TDLine& line = *rig.lines.FindALineByDeviceAndChannel(-1, -1);
        add(line, samples);
        return line;
    }
    static void add(TDLine& line, const Samples& samples) {
        for (const auto& [time, value] : samples) {
            TWertRecord r;
            BelegeWertRecord(r, time, 0, value);
            // Sample numbers start at 1, so count plus one appends. That lets the same helper
            // extend a line that already holds samples.
            line.AddDaten(line.getAnzahl() + 1, r);
        }
    }
    TDLine& derived(std::int16_t kind, std::int16_t number) {
        rig.lines.Add(&rig.record(kind, number));
        return *rig.lines.FindALineByDeviceAndChannel(kind, number);
    }
    static Samples samplesOf(const TDLine& line) {
        Samples s;
        // Runs up to and including the count, because samples are numbered from 1.
        for (std::int32_t i = 1; i <= line.getAnzahl(); ++i) {
            TWertRecord r;
            line.getDaten(i, r);
            s.emplace_back(r.Zeit, r.Wert);
        }
        return s;
    }
    static void expectSamples(const Samples& actual, const Samples& expected) {
        // Stops this helper before the loop could index past the shorter list; the calling test
        // itself goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].first, expected[i].first) << "sample " << i + 1;
            // Next to 1.7e308 neighbouring doubles lie far more than 1e-5 apart, so a marker has
            // to come back exactly.
            EXPECT_NEAR(actual[i].second, expected[i].second, 1e-5) << "sample " << i + 1;
        }
    }

    ListRig rig;
    QMap<std::int32_t, QString> unitNames{{kUnitLitre, QStringLiteral("l")}, {8, QStringLiteral("m³")}};
};

TEST_F(SumMeanLines, SumsPerIntervalAndVolumesOfFlowLines) {
    // The values repeat after midnight to make the restart visible: without it the sums would run
    // 1, 3, 6, 7, 9, 12.
    const Samples twoDays = {{sumMeanAt(5, 21), 1}, {sumMeanAt(5, 22), 2}, {sumMeanAt(5, 23), 3},
                             {sumMeanAt(6, 0), 1},  {sumMeanAt(6, 1), 2},  {sumMeanAt(6, 2), 3}};
    Samples perMinute;
    for (int m = 0; m < 6; ++m) {
        // Six samples one minute apart at a rate of 10 per minute. The first has no elapsed time
        // and gives 0, each later one adds 10 litres, up to 50.
        perMinute.emplace_back(sumMeanAt(5, 10, m), 10);
    }
    // Pairs the times of the source with expected values. The iterator is not checked, so v needs
    // at least one value per source sample.
    const auto values = [](const Samples& source, std::initializer_list<double> v) {
        Samples s;
        auto it = v.begin();
        for (const auto& [time, ignored] : source) {
            s.emplace_back(time, *it++);
        }
        return s;
    };
    struct Case {
        const char* what;
        const char* unit;
        std::uint8_t type;
        std::int32_t interval;
        bool inner;
        Samples source;
        Samples expected;
        std::int32_t unitIndex;  // of the sum line
    };
    // With INNER off, the 00:00 sample of 6 March counts twice: it closes the first day with 6 + 1
    // = 7, then opens the second with 1. In the last case 600 seconds is less than the 3600
    // between samples, so the line stays empty.
    const Case cases[] = {
        {"day sums restart after midnight", "°C", 0, 0, true, twoDays, values(twoDays, {1, 3, 6, 1, 3, 6}),
         -1},
        {"not inner: a day also takes the first sample of the next day",
         "°C",
         0,
         0,
         false,
         twoDays,
         {{sumMeanAt(5, 21), 1},
          {sumMeanAt(5, 22), 3},
          {sumMeanAt(5, 23), 6},
          {sumMeanAt(6, 0), 7},
          {sumMeanAt(6, 0), 1},
          {sumMeanAt(6, 1), 3},
          {sumMeanAt(6, 2), 6}},
         -1},
        {"a marker adds nothing but keeps its sample", "°C", 3, 86400, true, hourly({1, 1.7e308, 2}),
         values(hourly({1, 1.7e308, 2}), {1, 1, 3}), -1},
        {"a flow line in l/min becomes litres: mean rate times elapsed minutes", "l/min", 3, 3600, true,
         perMinute, values(perMinute, {0, 10, 20, 30, 40, 50}), kUnitLitre},
        {"an interval shorter than the mean sample interval computes nothing",
         "°C",
         3,
         600,
         true,
         hourly({1, 2, 3}),
         {},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before each computation, so no case inherits the choice of the one before.
        foundation::settings::WriteIniBoolean("SUMMEN", "INNER", c.inner);
        TDLine& from = source(c.unit, c.source);
        TDLine& sum = derived(kSum, -1);
        SumParameters p;
        p.start = c.source.front().first;
        // Lies after every sample of every case, so the end never cuts a sum short.
        p.end = sumMeanAt(7, 0);
        p.interval = c.interval;
        p.type = c.type;
        BerechneSumme(from, sum, p);
        expectSamples(samplesOf(sum), c.expected);
        EXPECT_EQ(sum.getEinheit(), c.unitIndex);
        // The definition names the source by device and channel, here -1 and -1, and keeps type
        // and start. A recalculation is handed only the line and the list, so it depends on these
        // fields.
        const auto& d = sum.composition();
        EXPECT_EQ(d.IsItSumme, 1);
        EXPECT_EQ(d.ExtCanId, -1);
        EXPECT_EQ(d.ExtKanal, -1);
        EXPECT_EQ(d.ExtInterValType, c.type);
        EXPECT_EQ(d.ExtStart, p.start);
        // The next case adds lines under the same numbers. The references from, sum and d must not
        // be used after this.
        rig.lines.FreeListe();
    }
}

TEST_F(SumMeanLines, MeansPerIntervalListAndMovingWindow) {
    // Each value doubles the one before, so a mean shows which samples went into it: 1.5 is 1 and
    // 2, 6 is 4 and 8, 24 is 16 and 32.
    const Samples doubling = hourly({1, 2, 4, 8, 16, 32});
    // The 100 at 03:00 lies outside both intervals of its case and would shift the mean of 2 if it
    // were taken in.
    const Samples withGaps = hourly({1, 1.7e308, 3, 100});
    struct Case {
        const char* what;
        Samples source;
        std::uint8_t mode;
        MeanParameters p;
        IntervalList list;
        bool squeeze;
        Samples expected;  // at the intervals' ends
    };
    MeanParameters twoHours;
    twoHours.intervalType = 3;
    // Intervals are counted from here and end one second before the next begins: 00:00 to
    // 01:59:59, then 02:00 to 03:59:59. No end is given; the newest sample, at 05:00, makes the
    // third the last.
    twoHours.intervalStart = sumMeanAt(5, 0);
    twoHours.intervalLength = 7200;
    MeanParameters halfHours = twoHours;
    halfHours.intervalLength = 1800;
    MeanParameters moving;
    moving.movingStart = sumMeanAt(5, 0);
    // The last window is the one from 02:00 to 03:00. One starting at 03:00 would reach past this
    // end and gives no sample.
    moving.movingEnd = sumMeanAt(5, 3);
    moving.movingWindow = 3600;
    // List intervals include both borders: 00:00 to 02:00 takes 1, 2 and 4, mean 7/3. From 00:30
    // to 01:30 only the 2 at 01:00 lies inside; unsqueezed, the neighbours 1 and 4 join and give
    // 7/3 again.
    const Case cases[] = {
        {"two-hour intervals up to the newest sample",
         doubling,
         kMeanIntervals,
         twoHours,
         {},
         true,
         {{sumMeanAt(5, 1, 59, 59), 1.5}, {sumMeanAt(5, 3, 59, 59), 6}, {sumMeanAt(5, 5, 59, 59), 24}}},
        {"intervals shorter than the mean sample interval compute nothing",
         doubling,
         kMeanIntervals,
         halfHours,
         {},
         true,
         {}},
        {"an explicit list",
         doubling,
         kMeanList,
         {},
         {{sumMeanAt(5, 0), sumMeanAt(5, 2)}, {sumMeanAt(5, 3), sumMeanAt(5, 3)}},
         true,
         {{sumMeanAt(5, 2), 7.0 / 3}, {sumMeanAt(5, 3), 8}}},
        {"squeezed: only the samples inside",
         doubling,
         kMeanList,
         {},
         {{sumMeanAt(5, 0, 30), sumMeanAt(5, 1, 30)}},
         true,
         {{sumMeanAt(5, 1, 30), 2}}},
        {"not squeezed: also the samples around",
         doubling,
         kMeanList,
         {},
         {{sumMeanAt(5, 0, 30), sumMeanAt(5, 1, 30)}},
         false,
         {{sumMeanAt(5, 1, 30), 7.0 / 3}}},
        {"a moving window from every sample until the moving end",
         doubling,
         kMeanMoving,
         moving,
         {},
         true,
         {{sumMeanAt(5, 1), 1.5}, {sumMeanAt(5, 2), 3}, {sumMeanAt(5, 3), 6}}},
        {"markers and gaps stay out; an interval without values gives the marker",
         withGaps,
         kMeanList,
         {},
         {{sumMeanAt(5, 0), sumMeanAt(5, 2)}, {sumMeanAt(5, 1), sumMeanAt(5, 1)}},
         true,
         {{sumMeanAt(5, 2), 2}, {sumMeanAt(5, 1), 1.7e308}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::settings::WriteIniBoolean("HALVOR", "SQUEEZE", c.squeeze);
        TDLine& from = source("°C", c.source);
        TDLine& mean = derived(kMean, -1);
        BerechneHalvorMittel(from, mean, c.mode, c.p, c.list);
        expectSamples(samplesOf(mean), c.expected);
        EXPECT_EQ(mean.composition().IsItMittel, 1);
        EXPECT_EQ(mean.composition().MittelType, c.mode);
        rig.lines.FreeListe();
    }
}

TEST_F(SumMeanLines, AMeanCarriesItsSamplesSpanWithTheSpecialOption) {
    services().options.isHalvorSpec = true;
    TDLine& from = source("°C", hourly({1, 2, 4, 8}));
    TDLine& mean = derived(kMean, -1);
    // Only 2 and 4 lie between 00:30 and 02:30, so the mean is 3. The entry carries the times of
    // those two samples, 01:00 and 02:00, not the borders of the interval.
    BerechneHalvorMittel(from, mean, kMeanList, {}, {{sumMeanAt(5, 0, 30), sumMeanAt(5, 2, 30)}});
    ASSERT_EQ(mean.getAnzahl(), 1);
    const SampleEntry e = mean.GetIxonDaten(1);
    EXPECT_EQ(e.Zeit(), sumMeanAt(5, 1));
    EXPECT_EQ(e.Zeit2(), sumMeanAt(5, 2));
    EXPECT_EQ(e.ZeitTag(), kZeitTagIntervalEnd);
    EXPECT_NEAR(e.floatValue(), 3, 1e-6);
}

TEST_F(SumMeanLines, RecomputationFollowsTheSourceLine) {
    foundation::app::CreateGlobalNotify();
    std::vector<QString> captions;
    int removed = 0;
    // Both callbacks capture locals by reference, so they have to be taken out of the global
    // object before the test returns.
    foundation::app::GlobalNotify()->SetOnInstallProgressBar([&](const QString& caption, std::int32_t) {
        captions.push_back(caption);
        return true;
    });
    foundation::app::GlobalNotify()->SetOnDeInstallProgressBar([&] { ++removed; });

    TDLine& from = source("°C", hourly({1, 2, 4}));
    TDLine& sum = derived(kSum, -1);
    TDLine& listMean = derived(kMean, -1);
    TDLine& movingMean = derived(kMean, -2);
    TDLine& orphan = derived(kSum, -2);
    SumParameters s;
    s.start = sumMeanAt(5, 0);
    s.end = sumMeanAt(5, 2);
    s.type = 0;
    BerechneSumme(from, sum, s);
    BerechneHalvorMittel(from, listMean, kMeanList, {}, {{sumMeanAt(5, 0), sumMeanAt(5, 1)}});
    MeanParameters m;
    m.movingStart = sumMeanAt(5, 0);
    m.movingEnd = sumMeanAt(5, 2);
    m.movingWindow = 3600;
    BerechneHalvorMittel(from, movingMean, kMeanMoving, m);
    BerechneSumme(from, orphan, s);
    // Cut off only after the sum was computed, so the line has samples that a recalculation could
    // wrongly drop.
    orphan.SetExtKanal(-9);  // its source is gone
    ASSERT_EQ(sum.getAnzahl(), 3);
    ASSERT_EQ(movingMean.getAnzahl(), 2);
    const std::int32_t orphanCount = orphan.getAnzahl();

    // The new samples lie after the end both the sum and the moving mean were defined with, 02:00.
    add(from, {{sumMeanAt(5, 3), 8}, {sumMeanAt(5, 4), 16}});
    // The order matters for the captions compared below: the sum reports before the moving mean.
    for (TDLine* line : {&sum, &listMean, &movingMean, &orphan}) {
        list::RecalcSummeOderMittel(*line, rig.lines);
    }
    expectSamples(samplesOf(sum), hourly({1, 3, 7, 15, 31}));
    EXPECT_EQ(sum.composition().ExtEnde, sumMeanAt(5, 4));
    // A listed interval is fixed, so samples added after 01:00 leave this mean at (1 + 2) / 2.
    expectSamples(samplesOf(listMean), {{sumMeanAt(5, 1), 1.5}});
    // The end has moved to the newest sample, which adds the windows (4 + 8) / 2 = 6 and (8 + 16)
    // / 2 = 12.
    expectSamples(
        samplesOf(movingMean),
        {{sumMeanAt(5, 1), 1.5}, {sumMeanAt(5, 2), 3}, {sumMeanAt(5, 3), 6}, {sumMeanAt(5, 4), 12}});
    EXPECT_EQ(movingMean.composition().ExtEnde, sumMeanAt(5, 4));
    EXPECT_EQ(orphan.getAnzahl(), orphanCount);
    const QString meanCaption = QStringLiteral("StResBericht9 ") + movingMean.getErstelletext(0x010000);
    // Just two of the four lines show progress: the list mean and the line without a source
    // install no bar, and each bar installed is removed again.
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("StResBericht10"), meanCaption}));
    EXPECT_EQ(removed, 2);
    foundation::app::GlobalNotify()->SetOnInstallProgressBar({});
    foundation::app::GlobalNotify()->SetOnDeInstallProgressBar({});
}

}  // namespace
