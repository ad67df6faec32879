// The report engine over synthetic lines: slot grids and labels, the standard, table and sum
// evaluations, and the getters' texts. Locale and time zone are pinned: texts use the locale's
// decimal separator, and the system time scale knows no time zone.
#include "reports/tables/map_line.h"

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/setup/cycle_settings.h"
#include "measuring/list/list_fixture.h"
#include "reports/tables/report_rig.h"
#include "reports/report_samples.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace reports::tables {
namespace {

namespace ft = foundation::time;
using measuring::line::TDLine;
using measuring::testing::ListRig;
using measuring::testing::TestChannel;

// The converter takes month before day and second before minute and hour. This wrapper puts the
// arguments in reading order, so secs(5, 3, 2024, 10, 20) is 5 March, 10:20:00.
std::int32_t secs(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
    return ft::rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}
double dateValue(std::int32_t s) {
    return ft::rlm().ConvertSecsToDateTimeValue(s);
}

using reports::testing::Samples;
using reports::testing::steady;

// Gives each test its own list of lines and builds report definitions over them. A test fills
// lines through valueLine or deviceLine, names them in definition, and runs a tMapLine on `lines`,
// the engine's view of the same list.
class MapLineTest : public testing::PinnedReportSettings {
protected:
    void SetUp() override {
        PinnedReportSettings::SetUp();
        // Captures `this` and reads the member at each call, so a test changes the unit of its
        // value lines by assigning `unit`. The id passed in is ignored.
        measuring::services().unitName = [this](std::int32_t) { return unit; };
        measuring::services().unitOfCode = [](std::uint16_t code) {
            return code == 1   ? QStringLiteral("km/h")
                   : code == 2 ? QStringLiteral("m/s")
                               : QStringLiteral("°");
        };
    }

    // A line whose values are kept as they are, in `unit`.
    TDLine& valueLine(const Samples& samples, const QString& description = {}) {
        // Channels count down from -1, so three calls use -1, -2 and -3. The lookup below goes by
        // device and channel, and a repeated channel would make it ambiguous.
        measuring::TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-1 - lineCount++));
        r.setUnitIndex(1);
        r.setDecimals(2);
        r.setDescription(description);
        rig.lines.Add(&r);
        TDLine& line = *rig.lines.FindALineByDeviceAndChannel(-1, r.channel());
        fill(line, samples);
        return line;
    }
    // A device line of device 7 whose stored words are its values.
    TDLine& deviceLine(std::int16_t channel, std::uint8_t sensorKind, std::uint16_t unitCode,
                       const Samples& samples) {
        TestChannel& c = rig.channel();
        c.low = 0;
        c.high = 65520;
        c.sensorKind = sensorKind;
        c.unitCode = unitCode;
        TDLine& line = rig.add(7, channel, c);
        fill(line, samples);
        return line;
    }
    // Appends the samples in the order given: the index passed is the present count plus one, so
    // an empty line starts at 1. An empty list leaves the line without samples.
    static void fill(TDLine& line, const Samples& samples) {
        for (const auto& [at, value] : samples) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, at, 0, value);
            line.AddDaten(line.getAnzahl() + 1, r);
        }
    }
    // Sets only type, start and lines; grid, end date and sum kind are left to the test. The
    // definition stores handles, not pointers, so the lines have to stay in the rig while a report
    // runs.
    TSelbrookReportClass definition(std::uint8_t type, std::int32_t start,
                                    std::initializer_list<const TDLine*> lines) {
        TSelbrookReportClass d;
        d.SetReportTyp(type);
        d.SetStartDate(dateValue(start));
        for (const TDLine* l : lines) {
            d.AddKanal(measuring::line::TDLineView(*l).LineHandle());
        }
        return d;
    }
    QStringList labels(const tMapLine& m) {
        QStringList out;
        for (const tResultRec& r : m.Slots()) {
            out << r.Ausgabe;
        }
        return out;
    }

    ListRig rig;
    // Built from `rig.lines`, so it must be declared after `rig`: members are initialised in this
    // order and destroyed in the reverse one.
    std::unique_ptr<ReportLineSource> lines = reportLinesOf(rig.lines);
    QString unit = QStringLiteral("°C");
    int lineCount = 0;
};

// The line has no samples on purpose. The grid comes from the definition's dates alone, and
// BerichteRun keeps slots without data, so the full count can be checked.
TEST_F(MapLineTest, SlotGridsAndLabels) {
    const TDLine& line = valueLine({});
    struct Case {
        const char* what;
        std::uint8_t type;
        std::uint8_t grid;
        std::int32_t start, end;
        int count;
        const char* first;
        const char* last;
        std::int32_t firstStart, lastEnd;
    };
    // Day, month and year reports pass 0 as end because the start alone fixes their span: 17
    // February, 13:00 yields the whole month. Free reports widen both ends to full slots: 10:20 to
    // 12:00 becomes 10:00:00 to 12:59:59, three slots. An hour label names the end of its slot, so
    // the last of them reads 13:00. An end exactly on the hour still opens a slot, so 00:00 to
    // 01:00 gives two.
    const Case cases[] = {
        {"day of 5 March", kDayReport, 0, secs(5, 3, 2024), 0, 24, "01:00", "24:00", secs(5, 3, 2024),
         secs(5, 3, 2024, 23, 59, 59)},
        {"February of a leap year", kMonthReport, 0, secs(17, 2, 2024, 13), 0, 29, "01.02.2024", "29.02.2024",
         secs(1, 2, 2024), secs(29, 2, 2024, 23, 59, 59)},
        {"the year 2024", kYearReport, 0, secs(1, 1, 2024), 0, 12, "01/2024", "12/2024", secs(1, 1, 2024),
         secs(31, 12, 2024, 23, 59, 59)},
        {"free hours 10:20 to 12:00", kFreeReport, kHourGrid, secs(5, 3, 2024, 10, 20), secs(5, 3, 2024, 12),
         3, "05.03.2024 11:00:00", "05.03.2024 13:00:00", secs(5, 3, 2024, 10), secs(5, 3, 2024, 12, 59, 59)},
        {"free days", kFreeReport, kDayGrid, secs(30, 12, 2023, 8), secs(2, 1, 2024, 8), 4, "30.12.2023",
         "02.01.2024", secs(30, 12, 2023), secs(2, 1, 2024, 23, 59, 59)},
        {"free months over a year end", kFreeReport, kMonthGrid, secs(15, 11, 2023), secs(3, 2, 2024), 4,
         "11/2023", "02/2024", secs(1, 11, 2023), secs(29, 2, 2024, 23, 59, 59)},
        {"free hours before 2060 (negative seconds) on the hour", kFreeReport, kHourGrid, secs(1, 1, 2000, 0),
         secs(1, 1, 2000, 1), 2, "01.01.2000 01:00:00", "01.01.2000 02:00:00", secs(1, 1, 2000),
         secs(1, 1, 2000, 1, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSelbrookReportClass d = definition(c.type, c.start, {&line});
        d.SetColumnType(c.grid);
        d.SetEndDate(dateValue(c.end));
        tMapLine m(*lines);
        m.SetMrc(&d);
        m.BerichteRun();
        ASSERT_EQ(m.GetCount(), c.count);
        const QStringList l = labels(m);
        EXPECT_EQ(l.front(), QString::fromUtf8(c.first));
        EXPECT_EQ(l.back(), QString::fromUtf8(c.last));
        EXPECT_EQ(m.Slots().front().Start, c.firstStart);
        EXPECT_EQ(m.Slots().back().Ende, c.lastEnd);
        // Ende is the last second that belongs to the slot, for example 00:59:59 before a Start of
        // 01:00:00. A gap or an overlap here would lose a sample or count it twice.
        for (std::size_t k = 1; k < m.Slots().size(); ++k) {
            EXPECT_EQ(m.Slots()[k].Start, m.Slots()[k - 1].Ende + 1) << "slots follow each other";
        }
    }
}

// The definition is bound by pointer, so the swap made during the run shows in `d` itself. The
// dates keep their minutes: the start becomes 10:20, not the slot's 10:00. No grid is set, and the
// three slots show that hours are the default.
TEST_F(MapLineTest, AReversedFreeReportIsSwappedAndWrittenBack) {
    const TDLine& line = valueLine({});
    TSelbrookReportClass d = definition(kFreeReport, secs(5, 3, 2024, 12), {&line});
    d.SetEndDate(dateValue(secs(5, 3, 2024, 10, 20)));
    tMapLine m(*lines);
    m.SetMrc(&d);
    m.BerichteRun();
    EXPECT_EQ(m.GetCount(), 3);
    EXPECT_LT(d.StartDate(), d.EndDate());
    EXPECT_EQ(ft::rlm().ConvertDateTimeValueToSecs(d.StartDate()), secs(5, 3, 2024, 10, 20));
}

TEST_F(MapLineTest, StandardEvaluationOfADay) {
    const std::int32_t day = secs(5, 3, 2024);
    // 00:30 1, 01:00:00 5, 01:30 7, a gap until 04:30 7, 04:45 2, the last at 05:10 3.
    const TDLine& line = valueLine({{day + 1800, 1},
                                    {day + 3600, 5},
                                    {day + 5400, 7},
                                    {day + 4 * 3600 + 1800, 7},
                                    {day + 4 * 3600 + 2700, 2},
                                    {day + 5 * 3600 + 600, 3}});
    TSelbrookReportClass d = definition(kDayReport, day, {&line});
    tMapLine table(*lines);
    table.SetMrc(&d);
    table.BerichteRun();
    ASSERT_EQ(table.GetCount(), 24);
    // Index and label differ by one: s[1] covers 01:00:00 to 01:59:59 and is labelled 02:00. It
    // holds the samples 5 and 7, hence the sum 12 and the mean 6.
    const auto& s = table.Slots();
    EXPECT_EQ(s[1].Ausgabe, QStringLiteral("02:00"));
    EXPECT_DOUBLE_EQ(s[1].Mittel[0], 6) << "the sample at 01:00:00 lies in the 02:00 slot";
    EXPECT_DOUBLE_EQ(s[1].Summe[0], 12);
    EXPECT_FALSE(s[0].HasData[0]) << "one sample in a slot: no data";
    // Nothing was measured between 02:00 and 04:00, but samples lie before and after. Such a slot
    // counts as having data, with the sum 0 and no mean, and that is why Run keeps 03:00 and 04:00
    // further down.
    EXPECT_TRUE(s[2].HasData[0]) << "a gap slot has data";
    EXPECT_DOUBLE_EQ(s[2].Summe[0], 0);
    EXPECT_EQ(s[2].Mittel[0], ft::kNoValue);
    EXPECT_FALSE(s[5].HasData[0]);
    EXPECT_FALSE(s[7].HasData[0]) << "after the last sample";
    EXPECT_EQ(table.GetCount(), 24) << "the table keeps every slot";

    // A second engine on the same definition: Run does the evaluation and then drops slots,
    // whereas BerichteRun above left all 24 standing.
    tMapLine run(*lines);
    run.SetMrc(&d);
    run.Run();
    EXPECT_EQ(labels(run), (QStringList{"02:00", "03:00", "04:00", "05:00"}))
        << "Run removes the slots without data";
    // The smallest sample is the 1 at 00:30, but it is alone in its slot, which therefore has no
    // data. The 3 at 05:10 drops out of the totals in the same way.
    EXPECT_DOUBLE_EQ(run.overallMin(0), 2) << "single samples stay out";
    EXPECT_DOUBLE_EQ(run.overallMax(0), 7);
    EXPECT_EQ(run.overallMaxAt(0), day + 5400) << "of two equal maxima the earlier time";
    EXPECT_EQ(run.getMax_ListeAllesAt(0), QStringLiteral("05.03.2024 01:30:00"));
    EXPECT_EQ(run.getDSumme(0), QStringLiteral("21,00")) << "5 + 7 + 7 + 2: the slots with data";
    EXPECT_EQ(run.getSum_ListeAlles(0), QStringLiteral("21,00"));
}

TEST_F(MapLineTest, WindPairsInTheTable) {
    const std::int32_t day = secs(5, 3, 2024);
    // Sensor kind 16 is the speed and 17 the direction; channels 1 and 2 of device 7 make the
    // pair. Each line has samples at 60, 120 and 180 seconds, all in the first slot, so no slot is
    // empty merely for having a single sample.
    const TDLine& speed = deviceLine(1, 16, 1, steady(day + 60, 60, 3, 36));
    const TDLine& direction = deviceLine(2, 17, 3, steady(day + 60, 60, 3, 90));
    const TDLine& lonely = deviceLine(5, 16, 2, steady(day + 60, 60, 3, 4));
    TSelbrookReportClass d = definition(kDayReport, day, {&speed, &direction, &lonely});
    tMapLine m(*lines);
    m.SetMrc(&d);
    m.BerichteRun();
    m.First();
    EXPECT_TRUE(m.Current()->HasData[0]);
    // Unit code 1 is km/h, and 36 / 3.6 = 10. The unit text has to change together with the value,
    // which the getDIM check covers.
    EXPECT_NEAR(m.Current()->Mittel[0], 10, 1e-9) << "36 km/h averaged as 10 m/s";
    EXPECT_NEAR(m.Current()->Mittel[1], 90, 1e-9);
    EXPECT_EQ(m.getDIM(0), QStringLiteral("m/s"));
    EXPECT_EQ(m.getDSumme(0), QString()) << "no overall sum of a wind pair";
    // This line is already in m/s and has three samples in the slot, so only the missing direction
    // can be the reason.
    EXPECT_FALSE(m.Current()->HasData[2]) << "a speed line without its partner shows nothing";
    EXPECT_EQ(m.Current()->Mittel[2], ft::kNoValue);
}

TEST_F(MapLineTest, SumReports) {
    const std::int32_t day = secs(1, 3, 2024);
    struct Case {
        const char* what;
        const char* unit;
        const char* description;
        std::uint8_t sumKind;
        std::uint8_t colDims;
        Samples samples;
        const char* mean;
        double prozent;
    };
    // In the first case 2 l/s is 0.002 m³/s, times 3600 is 7.2 m³/h. Its 720 samples at 60 seconds
    // cover 43200 of the day's 86400 seconds, hence 50 percent. A single sample has no spacing to
    // take a cycle time from, so it covers 0 percent; its slot still stays and shows a mean,
    // unlike in the standard evaluation, where one sample is no data.
    const Case cases[] = {
        {"l/s shown in m³/h", "l/s", "", kVolumeFlowReport, 1, steady(day, 60, 720, 2), "7,2000", 50},
        {"drops per pulse", "mm", "Trop fen", kPrecipitationReport, 0, steady(day, 60, 720, 600), "0,0100",
         50},
        {"one sample: cycle time 0", "l/s", "", kVolumeFlowReport, 2, steady(day, 60, 1, 2), "2,0000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned before the line is made and the report runs, since the unit service reads this
        // member. Lines of earlier cases remain in the rig; each case reports only on its own.
        unit = QString::fromUtf8(c.unit);
        TDLine& line = valueLine(c.samples, QString::fromUtf8(c.description));
        TSelbrookReportClass d = definition(kMonthReport, day, {&line});
        d.SetSummenreport(c.sumKind);
        d.SetColDims(c.colDims);
        tMapLine m(*lines);
        // A sum report evaluates the line set here; listing it in the definition is not enough,
        // and without this call Run leaves no slots.
        m.SetDLine(measuring::line::TDLineView(line));
        m.SetMrc(&d);
        m.Run();
        // A month report of March starts with 31 day slots; only the first has samples.
        ASSERT_EQ(m.GetCount(), 1) << "days without data are removed";
        m.First();
        EXPECT_EQ(m.GetFormAusgabe(), QStringLiteral("01.03.2024"));
        EXPECT_EQ(m.getMittel(), QString::fromUtf8(c.mean));
        EXPECT_DOUBLE_EQ(m.getProzent(), c.prozent);
        // Steps past the only slot. The getters must then answer with an empty text or kNoValue
        // instead of reading beyond the end.
        m.Next();
        EXPECT_TRUE(m.Eof());
        EXPECT_EQ(m.getMittel(), QString()) << "no current slot";
        EXPECT_EQ(m.getProzent(), ft::kNoValue);
    }
}

TEST_F(MapLineTest, TheCursorStaysWithinTheSlots) {
    const TDLine& line = valueLine({});
    TSelbrookReportClass d = definition(kDayReport, secs(5, 3, 2024), {&line});
    tMapLine m(*lines);
    m.SetMrc(&d);
    // Before the first run there is no slot to stand on: the position is -1 and the interval start
    // is kInvalidTime.
    EXPECT_EQ(m.RecNo(), -1);
    EXPECT_EQ(m.GetIntervallStart(), ft::kInvalidTime);
    m.BerichteRun();
    // Too large a position is cut to 24, one past the last index 23, and that is the end state.
    // Prior from there lands on the last slot, labelled 24:00, while Prior on the first slot stays
    // at 0.
    m.SetDsPointDirect(99);
    EXPECT_EQ(m.RecNo(), 24);
    EXPECT_TRUE(m.Eof());
    EXPECT_EQ(m.Current(), nullptr);
    m.Prior();
    EXPECT_EQ(m.GetFormAusgabe(), QStringLiteral("24:00"));
    m.First();
    m.Prior();
    EXPECT_EQ(m.RecNo(), 0);
    EXPECT_EQ(m.GetIntervallStart(), secs(5, 3, 2024));
    EXPECT_EQ(m.getFirstDate(), dateValue(secs(5, 3, 2024)));
    EXPECT_EQ(m.getLastDate(), dateValue(secs(5, 3, 2024, 23, 59, 59)));
    // The same definition is bound again, so the reset follows from the binding itself and not
    // from a changed pointer. A new run is needed before the slots can be read.
    m.SetMrc(&d);
    EXPECT_EQ(m.GetCount(), 0) << "binding again clears the slots";
    EXPECT_EQ(m.getFirstDate(), 0);
}

// The definition lists a line with ten samples, but SetDLine is never called. Run then returns
// without slots, and the totals keep their starting values: 0 for the sum, kNoValue for the
// minimum.
TEST_F(MapLineTest, ASumReportWithoutItsLineRunsNothing) {
    const TDLine& line = valueLine(steady(secs(1, 3, 2024), 60, 10, 1));
    TSelbrookReportClass d = definition(kDayReport, secs(1, 3, 2024), {&line});
    d.SetSummenreport(kVolumeFlowReport);
    tMapLine m(*lines);
    m.SetMrc(&d);
    m.Run();
    EXPECT_EQ(m.GetCount(), 0);
    EXPECT_EQ(m.GetSummeAlles(), 0);
    EXPECT_EQ(m.getMinAll(), ft::kNoValue);
}

TEST_F(MapLineTest, TextsFollowTheLocale) {
    // Replaces the locale pinned by the fixture, so the same getters must now write a decimal
    // point.
    QLocale::setDefault(QLocale::c());
    const std::int32_t day = secs(5, 3, 2024);
    // Six samples from 00:00 to 00:50 all fall into the first slot, so its mean and the overall
    // mean are both 1.5.
    const TDLine& line = valueLine(steady(day, 600, 6, 1.5));
    TSelbrookReportClass d = definition(kDayReport, day, {&line});
    tMapLine m(*lines);
    m.SetMrc(&d);
    m.Run();
    m.First();
    EXPECT_EQ(m.getMittel_Liste(0), QStringLiteral("1.50"));
    // The report has one line, index 0. An index beyond the report's lines gives an empty text.
    EXPECT_EQ(m.getMittel_Liste(1), QString()) << "not a report line";
    EXPECT_EQ(m.getMean_ListeAlles(0), QStringLiteral("1.50"));
}

}  // namespace
}  // namespace reports::tables
