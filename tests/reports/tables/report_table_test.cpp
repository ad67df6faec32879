// The report table without a window: the cells of a 30-day month report, sum and mean lines, bold
// rows, stepping within the allowed periods, the report behind a row, and the printout's pages.
#include "reports/tables/report_table.h"

#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "reports/tables/report_rig.h"

#include <gtest/gtest.h>

namespace reports::tables {
namespace {

using testing::reportSecs;

class ReportTableTest : public testing::ReportRig {
protected:
    // April 2024 (30 days): a line in mm with the value of the day, one in °C with twice it.
    void SetUp() override {
        ReportRig::SetUp();
        rain = &hourlyLine(1, 4, 2024, 1, 30, [](int day) { return day; });
        heat = &hourlyLine(2, 4, 2024, 1, 30, [](int day) { return 2.0 * day; });
        april = reportOf(kMonthReport, reportDateValue(2024, 4, 1), {rain, heat});
    }
    ReportTable built(TSelbrookReportClass& definition) {
        engine = std::make_unique<tMapLine>(*lines_);
        engine->SetMrc(&definition);
        engine->BerichteRun();
        ReportTable table;
        table.build(*engine, definition);
        return table;
    }

    measuring::line::TDLine* rain = nullptr;
    measuring::line::TDLine* heat = nullptr;
    TSelbrookReportClass april;
    std::unique_ptr<tMapLine> engine;
};

TEST_F(ReportTableTest, AMonthOfThirtyDaysWithASumLineAndAMeanLine) {
    foundation::settings::IniSaveStrings(QStringLiteral("SUMDIM"), {QStringLiteral("MM")});
    const ReportTable table = built(april);
    ASSERT_EQ(table.rowCount(), 41);
    ASSERT_EQ(table.columnCount(), 4);
    const auto text = [&](int r, int c) { return table.cell(r, c).text.toStdString(); };
    // Header rows: device and channel split at the first "/", the unit.
    const QString desc = engine->GetDesc_Liste(0);
    ASSERT_FALSE(desc.contains(QLatin1Char('/'))) << desc.toStdString();
    EXPECT_EQ(text(0, 2), "") << "a text without \"/\" leaves row 0 empty";
    EXPECT_EQ(text(1, 2), desc.toStdString()) << "and stands whole in row 1";
    EXPECT_EQ(text(2, 2), "mm");
    EXPECT_EQ(text(2, 3), "°C");
    EXPECT_EQ(text(2, 1), foundation::text::GetText(1816, "StResBericht2").toStdString());
    // 14 April: row 16. The mm line shows the day's sum, the °C line the day's mean.
    EXPECT_EQ(text(16, 0), "14");
    EXPECT_EQ(table.cell(16, 0).kind, kReportCellInteger);
    EXPECT_EQ(text(16, 2), "672,00");
    EXPECT_EQ(text(16, 3), "28,00");
    EXPECT_EQ(table.cell(16, 2).kind, kReportCellNumber);
    EXPECT_EQ(text(32, 0), "30");
    // The footer: the mean row empty for the sum line, the last row empty for the mean line.
    EXPECT_EQ(text(39, 2), "");
    EXPECT_EQ(text(39, 3), "31,00") << "mean of the slot means";
    EXPECT_EQ(table.cell(39, 3).kind, kReportCellNumber);
    EXPECT_EQ(text(40, 2), "22320,00") << "total of the slot sums";
    EXPECT_EQ(text(40, 3), "");
    EXPECT_EQ(text(40, 1), foundation::text::GetText(1824, "StResBericht10").toStdString());
    // Minimum and maximum with their date and time of day on two rows.
    EXPECT_EQ(text(33, 3), "2,00");
    EXPECT_EQ(text(34, 3), "01.04.2024");
    EXPECT_EQ(text(36, 3), "60,00");
    EXPECT_EQ(text(37, 3), "30.04.2024");
    EXPECT_TRUE(table.cell(38, 3).text.startsWith(QLatin1Char(' '))) << text(38, 3);
    std::vector<int> bold;
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.isBold(r))
            bold.push_back(r);
    EXPECT_EQ(bold, (std::vector<int>{0, 1, 2, 33, 36, 39, 40}));
    EXPECT_TRUE(table.isDataRow(3));
    EXPECT_TRUE(table.isDataRow(32));
    EXPECT_FALSE(table.isDataRow(2));
    EXPECT_FALSE(table.isDataRow(33));

    // A device name before the channel: the part up to the first "/" stands in row 0.
    measuring::services().deviceDescription = [](std::int16_t) { return QStringLiteral("Halle"); };
    ReportTable named;
    named.build(*engine, april);
    measuring::services().deviceDescription = nullptr;
    EXPECT_EQ(named.cell(0, 2).text, QStringLiteral("Halle"));
    EXPECT_EQ(named.cell(1, 2).text, desc);

    // Without the sum unit the same line shows means.
    foundation::settings::IniSaveStrings(QStringLiteral("SUMDIM"), {});
    engine->ReloadDims();
    ReportTable means;
    means.build(*engine, april);
    EXPECT_EQ(means.cell(16, 2).text, QStringLiteral("14,00"));
    EXPECT_EQ(means.cell(39, 2).text, QStringLiteral("15,50"));
    EXPECT_EQ(means.cell(40, 2).text, QString());
}

TEST_F(ReportTableTest, ADefinitionWithoutLinesHasNoRows) {
    TSelbrookReportClass none = reportOf(kDayReport, reportDateValue(2024, 4, 1), {});
    const ReportTable table = built(none);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.cell(0, 0).text, QString());
}

TEST_F(ReportTableTest, SteppingStaysWithinTheAllowedPeriods) {
    struct Case {
        const char* what;
        std::uint8_t type;
        int direction;
        int fromDay, fromMonth, fromYear;
        int toDay, toMonth, toYear;
    };
    const Case cases[] = {
        {"day forward from the last day stays", kDayReport, 1, 31, 12, 2127, 31, 12, 2127},
        {"day back from 1.1.1992 stays", kDayReport, -1, 1, 1, 1992, 1, 1, 1992},
        {"month back from January 1992 stays", kMonthReport, -1, 1, 1, 1992, 1, 1, 1992},
        {"month forward from December 2127", kMonthReport, 1, 1, 12, 2127, 1, 12, 2127},
        {"year forward from 2127", kYearReport, 1, 1, 1, 2127, 1, 1, 2127},
        {"year back from 1992", kYearReport, -1, 1, 1, 1992, 1, 1, 1992},
        {"day over the month's end", kDayReport, 1, 30, 4, 2024, 1, 5, 2024},
        {"day over the year's end", kDayReport, 1, 31, 12, 2023, 1, 1, 2024},
        {"day into a leap day", kDayReport, 1, 28, 2, 2024, 29, 2, 2024},
        {"day back before March of a leap year", kDayReport, -1, 1, 3, 2024, 29, 2, 2024},
        {"day back before March of another year", kDayReport, -1, 1, 3, 2023, 28, 2, 2023},
        {"month forward from December", kMonthReport, 1, 1, 12, 2023, 1, 1, 2024},
        {"month back from January", kMonthReport, -1, 1, 1, 2024, 1, 12, 2023},
        {"year back", kYearReport, -1, 1, 1, 2024, 1, 1, 2023},
    };
    for (const Case& c : cases) {
        const double from = reportDateValue(c.fromYear, c.fromMonth, c.fromDay);
        EXPECT_EQ(steppedReportStart(from, c.type, c.direction), reportDateValue(c.toYear, c.toMonth, c.toDay))
            << c.what;
    }
}

TEST_F(ReportTableTest, ADoubleClickedRowOpensTheReportBehindIt) {
    const ReportTable table = built(april);
    const std::optional<TSelbrookReportClass> day = subReportOfRow(*engine, april, 16);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(day->ReportTyp(), kDayReport);
    EXPECT_EQ(day->StartDate(), reportDateValue(2024, 4, 14));
    EXPECT_EQ(day->Kanaele(), april.Kanaele());
    EXPECT_EQ(reportCaption(*day), foundation::text::GetText(1818, "StResBericht4") + " 14.04.2024");
    for (int row : {0, 2, table.firstFooterRow(), table.rowCount() - 1})
        EXPECT_FALSE(subReportOfRow(*engine, april, row).has_value()) << row;

    TSelbrookReportClass year = reportOf(kYearReport, reportDateValue(2024, 1, 1), {rain});
    built(year);
    const std::optional<TSelbrookReportClass> month = subReportOfRow(*engine, year, 3 + 3);
    ASSERT_TRUE(month.has_value());
    EXPECT_EQ(month->ReportTyp(), kMonthReport);
    EXPECT_EQ(month->StartDate(), reportDateValue(2024, 4, 1));
    EXPECT_EQ(reportCaption(*month), foundation::text::GetText(1819, "StResBericht5") + " 4 / 2024");

    TSelbrookReportClass oneDay = reportOf(kDayReport, reportDateValue(2024, 4, 14), {rain});
    built(oneDay);
    EXPECT_FALSE(subReportOfRow(*engine, oneDay, 5).has_value()) << "a day report opens nothing";
    // The caption writes the date as every other date of the program, whatever the machine's locale.
    const TSelbrookReportClass morning = reportOf(kDayReport, reportDateValue(2024, 4, 14) + 0.25, {rain});
    EXPECT_EQ(reportCaption(morning), foundation::text::GetText(1818, "StResBericht4") + " 14.04.2024 06:00");
}

TEST(ReportPrintLayout, PagesAndCells) {
    struct Case {
        const char* what;
        int width, height;  // of the client area
        int lines, rows;
        int columnsPerPage, rowsPerPage, pages;
    };
    // A cell of 100 x 50 after the 1.15 widening (text 87 x 50), the page header band of 100.
    const Case cases[] = {
        {"ten cells wide, twenty rows high", 1000, 1100, 20, 41, 8, 20, 3 * 3},
        {"three cells wide: one value column", 300, 1100, 2, 41, 1, 20, 2 * 3},
        {"narrower than three cells: still one", 150, 1100, 2, 41, 1, 20, 2 * 3},
        {"lower than a row: still one", 1000, 120, 3, 11, 8, 1, 1 * 11},
    };
    for (const Case& c : cases) {
        const ReportPrintLayout l = computeReportPrintLayout(87, 50, {0, 0, c.width, c.height}, c.lines, c.rows);
        EXPECT_EQ(l.columnsPerPage, c.columnsPerPage) << c.what;
        EXPECT_EQ(l.rowsPerPage, c.rowsPerPage) << c.what;
        EXPECT_EQ(l.totalPages(), c.pages) << c.what;
    }
    const ReportPrintLayout l = computeReportPrintLayout(87, 50, {0, 0, 1000, 1100}, 20, 41);
    // Pages run along the columns first: row block 1 holds pages 1 to 3.
    EXPECT_EQ(reportPageOfCell(l, 0, 0), 1);
    EXPECT_EQ(reportPageOfCell(l, 0, 8), 2);
    EXPECT_EQ(reportPageOfCell(l, 19, 19), 3);
    EXPECT_EQ(reportPageOfCell(l, 20, 0), 4);
    EXPECT_EQ(reportPageOfCell(l, 40, 19), 9);
    // Number, label and value cells side by side; the last column of a page reaches its edge.
    const print::CellBox number = reportCellBox(l, 21, -2);
    const print::CellBox label = reportCellBox(l, 21, -1);
    const print::CellBox value = reportCellBox(l, 21, 8);
    EXPECT_EQ(number.left, 0);
    EXPECT_EQ(number.top, 150);
    EXPECT_EQ(label.left, 100);
    EXPECT_EQ(value.left, 200);
    EXPECT_EQ(value.bottom, 200);
    EXPECT_EQ(reportCellBox(l, 21, 7).right, 1000);
}

}  // namespace
}  // namespace reports::tables
