// The flow reports without windows: the standard report's columns and the variables both layouts
// share, over synthetic lines. Locale and time zone are pinned, as for the report engine.
#include "reports/flow/flow_report_run.h"
#include "reports/flow/flow_variables.h"

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "measuring/list/list_fixture.h"
#include "reports/tables/german_report_texts.h"

#include <gtest/gtest.h>

namespace reports::flow {
namespace {

namespace ft = foundation::time;
using measuring::line::TDLine;
using tables::TSelbrookReportClass;

// Evaluates flow reports over synthetic measuring lines, without windows, and checks the outcome.
// The fixture puts lines into one shared list, a report definition refers to them by handle, and
// runEvaluator turns both into a prepared report that the tests read back as CSV. Lines must
// therefore be in the list before a definition can name them. The test of the header variables
// goes round runEvaluator and asks the variable functions directly, over an engine that has
// evaluated nothing.
std::int32_t secs(int day, int month, int year, int hour = 0, int minute = 0) {
    // The converter wants month before day and minute before hour; this wrapper lets tests write
    // 6, 5, 2024 for 6 May 2024.
    return ft::rlm().ConvertDateTimeToSecs(month, day, 0, minute, hour, year);
}

class FlowReportTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // A global hook, so the lambda captures nothing that could end with the fixture. Whatever
        // the unit index, the name is "mm".
        measuring::services().unitName = [](std::int32_t) { return QStringLiteral("mm"); };
        parts.lines = &rig.lines;
    }
    // A line with value v every 10 minutes from `from` to `until`.
    TDLine& line(double v, std::int32_t from, std::int32_t until) {
        // Device -1 with channels -1, -2, -3 and so on: each call needs a channel of its own,
        // because the new line is looked up again by device and channel below.
        measuring::TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-1 - lineCount_++));
        r.setUnitIndex(1);
        r.setDecimals(2);
        rig.lines.Add(&r);
        TDLine& l = *rig.lines.FindALineByDeviceAndChannel(-1, r.channel());
        // Both ends are included: from 00:10 to 05:00 gives 30 samples.
        for (std::int32_t t = from; t <= until; t += 600) {
            measuring::line::TWertRecord w;
            measuring::line::BelegeWertRecord(w, t, 0, v);
            // Positions count from 1, so the count plus one appends.
            l.AddDaten(l.getAnzahl() + 1, w);
        }
        return l;
    }
    static std::int32_t handleOf(const TDLine& l) { return measuring::line::TDLineView(l).LineHandle(); }

    // Empty rows are dropped but empty cells are kept, so a cell's index remains its column
    // number. The split knows no quoting: a semicolon inside a cell would shift the columns after
    // it.
    static QList<QStringList> csvRows(const print::form::PreparedReport& report) {
        QList<QStringList> rows;
        for (const QString& row :
             print::form::exportCsv(report).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            rows << row.split(QLatin1Char(';'));
        }
        return rows;
    }

    measuring::testing::ListRig rig;
    FlowReportParts parts;
    // Passed to the evaluation as the current date, which keeps the printed date independent of
    // the clock.
    const QDate today{2024, 5, 7};

private:
    int lineCount_ = 0;
    testing::GermanReportTexts texts_;
};

TEST_F(FlowReportTest, AStandardReportFillsItsLinesAndLeavesTheOtherColumnsEmpty) {
    const std::int32_t day = secs(6, 5, 2024);
    TSelbrookReportClass d;
    d.SetReportName(QStringLiteral("Drei"));
    d.SetReportTyp(tables::kDayReport);
    d.SetStartDate(ft::rlm().ConvertSecsToDateTimeValue(day));
    for (double v : {1.0, 2.0, 3.0}) {
        // Constant lines make every expected figure obvious. The data runs to 05:00, so the 02:00
        // slot checked below lies well inside it.
        d.AddKanal(handleOf(line(v, day + 600, day + 5 * 3600)));
    }
    const FlowReportResult result = runEvaluator(d, parts, today);
    ASSERT_EQ(result.outcome, FlowReportResult::Outcome::Prepared);
    // No sum report type is set on the definition, and that leads to this layout; a volume-flow
    // report gets frReport1.
    EXPECT_EQ(result.layout, "frReport2");

    const QList<QStringList> rows = csvRows(result.report);
    // Compares the whole first cell and returns the first match. A missing row comes back as an
    // empty list, which the size checks catch before any cell is indexed.
    const auto rowStarting = [&](const QString& first) {
        for (const QStringList& r : rows) {
            if (r.front() == first) {
                return r;
            }
        }
        return QStringList();
    };
    EXPECT_EQ(rowStarting("Zeit:").size(), 9) << "the date column and 8 line columns";
    const QStringList slot = rowStarting("02:00");
    ASSERT_EQ(slot.size(), 9);
    EXPECT_EQ(slot.mid(1, 3), (QStringList{"1,00", "2,00", "3,00"}));
    EXPECT_EQ(slot.mid(4), QStringList(5, QString())) << "Kanal4 to Kanal8 print empty";
    const QStringList minimum = rowStarting("Minimum");
    ASSERT_EQ(minimum.size(), 9);
    // Index 0 is the label, so 3 is the third line with its constant 3, and 5 is Kanal5, which has
    // no line.
    EXPECT_EQ(minimum[3], "3,00");
    EXPECT_EQ(minimum[5], "");
    EXPECT_TRUE(rowStarting("Report: Drei").size() == 0) << "page footers are not exported";
}

TEST_F(FlowReportTest, VariablesOfTheHeaderByReportTypeAndGrid) {
    const TDLine& l = line(1.0, secs(6, 5, 2024, 10), secs(6, 5, 2024, 12));
    struct Case {
        std::uint8_t type;
        std::uint8_t grid;
        const char* dateHead;
        const char* pointText;
        const char* slotsText;
    };
    // Day, month and year reports take their texts from the type alone, with grid 0. A free report
    // takes them from its grid and puts "Freie" in front; its date head is "Datum" even on the
    // hour grid.
    const Case cases[] = {
        {tables::kDayReport, 0, "Zeit", "Auswertung von Stundenwerten", "Anzahl der Stunden"},
        {tables::kMonthReport, 0, "Datum", "Auswertung von Tageswerten", "Anzahl der Tage"},
        {tables::kYearReport, 0, "Datum", "Auswertung von Monatswerten", "Anzahl der Monate"},
        {tables::kFreeReport, tables::kHourGrid, "Datum", "Freie Auswertung von Stundenwerten",
         "Anzahl der Stunden"},
        {tables::kFreeReport, tables::kDayGrid, "Datum", "Freie Auswertung von Tageswerten",
         "Anzahl der Tage"},
        {tables::kFreeReport, tables::kMonthGrid, "Datum", "Freie Auswertung von Monatswerten",
         "Anzahl der Monate"},
    };
    // Declared outside the loop because each engine is built on it and must not outlive it.
    const std::unique_ptr<tables::ReportLineSource> source = tables::reportLinesOf(rig.lines);
    for (const Case& c : cases) {
        // Names the failing case as type times ten plus grid.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.grid);
        TSelbrookReportClass d;
        d.SetReportTyp(c.type);
        d.SetColumnType(c.grid);
        d.AddKanal(handleOf(l));
        tables::tMapLine engine(*source);
        // The engine gets the definition's address; d is declared first and so is destroyed after
        // the engine.
        engine.SetMrc(&d);
        const FlowReportData data{engine, d, today};
        EXPECT_EQ(frReport1GetValue("DATEHEAD", data), QString::fromUtf8(c.dateHead));
        EXPECT_EQ(frReport2GetValue("MESSPUNKTTEXT", data), QString::fromUtf8(c.pointText));
        EXPECT_EQ(frReport1GetValue("SLOTSTEXT", data), QString::fromUtf8(c.slotsText));
        EXPECT_FALSE(frReport1GetValue("DATUMSTART", data)) << "no slots: unset";
        EXPECT_FALSE(frReport2GetValue("KANAL9", data)) << "not a variable";
        // Unlike KANAL9, this is a known variable: the result is set, but holds an empty text.
        EXPECT_EQ(frReport2GetValue("KANAL2DESC", data), QString()) << "beyond the report's one line";
    }
}

TEST_F(FlowReportTest, AFreeReportFrom1020StartsWithItsFirstHourAt1000) {
    // The last sample falls exactly on 12:00, so the slot starting there gets one sample only.
    const TDLine& l = line(4.0, secs(6, 5, 2024, 10), secs(6, 5, 2024, 12));
    TSelbrookReportClass d;
    d.SetReportTyp(tables::kFreeReport);
    d.SetColumnType(tables::kHourGrid);
    // The start is rounded down to the hour grid: 10:20 becomes 10:00 in the heading.
    d.SetStartDate(ft::rlm().ConvertSecsToDateTimeValue(secs(6, 5, 2024, 10, 20)));
    d.SetEndDate(ft::rlm().ConvertSecsToDateTimeValue(secs(6, 5, 2024, 12)));
    d.SetAdresse({QStringLiteral("Wasserverband"), QStringLiteral("Postfach 1")});
    d.AddKanal(handleOf(l));
    const FlowReportResult result = runEvaluator(d, parts, today);
    ASSERT_EQ(result.outcome, FlowReportResult::Outcome::Prepared);
    const QString csv = print::form::exportCsv(result.report);
    EXPECT_TRUE(csv.contains("für den Zeitraum von:;06.05.2024 10:00:00;bis:;06.05.2024 11:59:59"))
        << "the slot from 12:00 holds one sample, no data, and is removed; " << qPrintable(csv);
    EXPECT_TRUE(csv.contains("Datum:;07.05.2024")) << "today";
    EXPECT_TRUE(csv.contains("Wasserverband Postfach 1")) << "the address lines, one cell";
}

}  // namespace
}  // namespace reports::flow
