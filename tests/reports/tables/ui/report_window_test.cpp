// The report table window: its frozen parts, caption and colour by type, stepping by its buttons,
// the day behind a row, the sum units, the closing refusal while in action, the export button's
// message, the time and line choices; and the printout as PDF, one at a time, none after a cancel.
#include "reports/tables/ui/report_window.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/unit_table.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"
#include "reports/print/ui/printer_setup.h"
#include "reports/tables/report_rig.h"
#include "reports/tables/ui/dim_collect.h"
#include "reports/tables/ui/kan_select_bericht.h"
#include "reports/tables/ui/report_print.h"
#include "reports/tables/ui/time_reports_form.h"
#include "support/german_dates.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace reports::tables::ui {
namespace {

using testing::reportSecs;

// Fixture for tests that open real report windows over two filled lines. A test disposes of the
// windows it opens, by delete or close(), and TearDown checks that no print document is left
// behind.
class ReportWindowTest : public testing::ReportRig {
protected:
    void SetUp() override {
        ReportRig::SetUp();
        dialogs_test::ensureApplication();
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/daten/Kühlhaus.vrg"));
        // An empty printer list keeps the results independent of the printers set up on the
        // machine. TearDown takes the replacement away again.
        print::setInstalledPrintersForTesting([] { return print::InstalledPrinters{}; });
        // March 2024: line j (from 1) holds 1000 j + the day.
        for (int j = 1; j <= 2; ++j)
            march.push_back(&hourlyLine(j, 3, 2024, 1, 31, [j](int day) { return 1000.0 * j + day; }));
    }
    void TearDown() override {
        // The print document is global. One left over from this test would block the printouts of
        // the next, so it is checked here, after the test body.
        EXPECT_EQ(print::MyVPE(), nullptr);
        print::setInstalledPrintersForTesting(nullptr);
        foundation::app::GlobalNotify()->setCurrentFile(QString());
        ReportRig::TearDown();
    }
    // Builds the definition from the lines' handles and shows a window over it. The definition is
    // a local that ends with this function, and the caller has to dispose of the returned window.
    TFrmBerichte* window(std::uint8_t type, double start, std::vector<measuring::line::TDLine*> lines) {
        TSelbrookReportClass d;
        d.SetReportTyp(type);
        d.SetStartDate(start);
        for (const measuring::line::TDLine* l : lines)
            d.AddKanal(measuring::line::TDLineView(*l).LineHandle());
        auto* w = new TFrmBerichte(*lines_);
        w->SetSelbrookReportClass(d);
        w->resize(700, 500);
        w->show();
        return w;
    }
    // Runs a tool for at most 60 seconds and returns what it printed. A missing program, a timeout
    // or an exit code other than 0 fails the test here, but the call still returns, so later
    // checks run on whatever text there is.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.start(program, arguments);
        EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << program.toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    std::vector<measuring::line::TDLine*> march;
};

// Follows one month window through its neighbours: the day reports behind a row, the stepped
// periods and a year window. The window counts near the start and at the end belong together, so a
// window opened in between has to be closed by the loop at the end.
TEST_F(ReportWindowTest, TheWindowOfEachTypeStepsAndOpensTheDayBehindARow) {
    const QColor dayColour(0xF2, 0xEF, 0xAA);
    const QColor monthColour(0xD3, 0xF2, 0xAA);
    TFrmBerichte* month = window(kMonthReport, reportDateValue(2024, 3, 1), march);
    EXPECT_TRUE(isReportWindow(month));
    EXPECT_EQ(month->windowTitle(), foundation::text::GetText(1819, "StResBericht5") + " 3 / 2024");
    EXPECT_EQ(month->hiddenLabel()->text(), month->windowTitle());
    EXPECT_FALSE(month->hiddenLabel()->isVisible());
    EXPECT_EQ(month->toolbarPanel()->palette().color(QPalette::Window), monthColour);
    // The frozen parts: the header rows above, number and label columns at the left.
    EXPECT_TRUE(month->view()->isRowHidden(2));
    // Row 3 is the first data row, below header rows 0 to 2. The views share row and column
    // numbers and hide complementary parts, so what one view shows of these rows and columns the
    // other leaves out.
    EXPECT_FALSE(month->view()->isRowHidden(3));
    EXPECT_TRUE(month->headerView()->isRowHidden(3));
    EXPECT_TRUE(month->view()->isColumnHidden(1));
    EXPECT_FALSE(month->lockedView()->isColumnHidden(1));
    EXPECT_TRUE(month->lockedView()->isColumnHidden(2));
    EXPECT_EQ(month->lockedView()->columnWidth(0), 79);
    // Row 16 is 14 March: 3 header rows plus 13 days before it. The samples of that day are all
    // 1000 + 14, so their mean is 1014,00.
    EXPECT_EQ(month->view()->model()->index(16, 2).data().toString(), QStringLiteral("1014,00"));
    // Taken with the month window already open, so it counts that window too.
    const int listed = foundation::app::ui::AllWindowList().GetCount();
    dialogs_test::saveScreenshot(month, QStringLiteral("report_window_month"));

    // A double click on the row of 14 March opens the day report of 14 March; header and footer
    // rows open nothing.
    const QModelIndex row14 = month->lockedView()->model()->index(16, 1);
    // Emitting the signal tests the connection to the handler without depending on where the row
    // lies on the screen.
    emit month->lockedView()->doubleClicked(row14);
    EXPECT_EQ(foundation::app::ui::AllWindowList().GetCount(), listed + 1);
    // The signal hands back no window, so a direct call opens a second report of the same day to
    // examine.
    TFrmBerichte* day = month->openRowReport(16);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->report().ReportTyp(), kDayReport);
    EXPECT_EQ(day->report().StartDate(), reportDateValue(2024, 3, 14));
    // 24 hours plus 3 header rows and 8 footer rows give 35 rows.
    EXPECT_EQ(day->table().rowCount(), 24 + 11);
    EXPECT_EQ(day->toolbarPanel()->palette().color(QPalette::Window), dayColour);
    dialogs_test::saveScreenshot(day, QStringLiteral("report_window_day"));
    EXPECT_EQ(month->openRowReport(2), nullptr);
    EXPECT_EQ(month->openRowReport(month->table().firstFooterRow()), nullptr);
    // Row 5 is a data row, but a day report has no finer report behind its hours.
    EXPECT_EQ(day->openRowReport(5), nullptr);

    // The next-period button steps the day; the month's own copy stays.
    day->button("btnVor")->click();
    EXPECT_EQ(day->report().StartDate(), reportDateValue(2024, 3, 15));
    // The day window was opened from the month's definition, so stepping it must not move the
    // month's start.
    EXPECT_EQ(month->report().StartDate(), reportDateValue(2024, 3, 1));
    month->button("btnZurueck")->click();
    EXPECT_EQ(month->windowTitle(), foundation::text::GetText(1819, "StResBericht5") + " 2 / 2024");
    // February 2024 has 29 days, so the table shrinks from 42 rows to 40 when the month steps
    // back.
    EXPECT_EQ(month->table().rowCount(), 29 + 11);

    TFrmBerichte* year = window(kYearReport, reportDateValue(2024, 1, 1), march);
    EXPECT_EQ(year->windowTitle(), foundation::text::GetText(1820, "StResBericht6") + " 2024");
    EXPECT_EQ(year->table().rowCount(), 12 + 11);
    dialogs_test::saveScreenshot(year, QStringLiteral("report_window_year"));

    // Closing is refused while the window prints or exports; Esc in its table is the hub's cancel.
    year->setInAction(true);
    // close() returns false when the window refuses the close event. The flag has to be reset
    // further down, or the closing loop at the end would be refused as well.
    EXPECT_FALSE(year->close());
    EXPECT_FALSE(year->toolbarPanel()->isEnabled());
    bool cancelled = false;
    foundation::app::GlobalNotify()->setUserCancel([&cancelled] { cancelled = true; });
    QTest::keyClick(year->view(), Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    // The hub outlives this test and the handler refers to the local flag, so it is removed before
    // the flag goes out of scope.
    foundation::app::GlobalNotify()->setUserCancel({});
    year->setInAction(false);

    // A language change rebuilds a shown table (here with the decimal point of another locale).
    ASSERT_EQ(day->table().cell(3, 2).text, QStringLiteral("1015,00"));
    // Changing the default locale leaves texts already built as they are; the signal below makes
    // the window build them again. Row 3 is the first hour of 15 March, the day reached by the
    // step above.
    QLocale::setDefault(QLocale::c());
    emit day->findChild<foundation::text::ui::TLanguageWizard*>()->OnAfterChange();
    EXPECT_EQ(day->table().cell(3, 2).text, QStringLiteral("1015.00"));
    // topLevelWidgets() returns a list of its own, so closing windows inside the loop does not
    // disturb the iteration.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isReportWindow(w)) {
            EXPECT_TRUE(w->close());
        }
    }
    // No event loop runs here, so deletions requested by closing would stay pending. They are
    // carried out now, before the list is counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One below the earlier count: the month, two day windows and the year were opened, and the
    // earlier count included the month.
    EXPECT_EQ(foundation::app::ui::AllWindowList().GetCount(), listed - 1);
}

// Swaps the sum unit from mm to °C through the settings dialog and checks that the stored list,
// the open window's table and its view all follow.
TEST_F(ReportWindowTest, ToggledSumUnitsSwitchTheOpenWindowsLine) {
    logger::setup::TEinheitDat units(folder() + QStringLiteral("VRGEINH.DAT"));
    for (const char* name : {"°C", "mm", "  "}) {
        logger::setup::EinheitRecord r;
        r.setIndex(units.NewMaxIndex());
        r.setName(QString::fromUtf8(name));
        // The position after the last record appends, so the three units are stored one behind the
        // other.
        ASSERT_TRUE(units.SaveToFilePos(r, units.MaxRecs() + 1)) << units.lastError().toStdString();
    }
    // Stored before the window is made, so that its first table already sums the mm line.
    foundation::settings::IniSaveStrings(QStringLiteral("SUMDIM"), {QStringLiteral("MM")});
    TFrmBerichte* w = window(kMonthReport, reportDateValue(2024, 3, 1), march);
    // The table is passed by address, so the window is deleted at the end of the test, while units
    // still exists.
    w->setUnitTable(&units);
    // A day holds 48 samples, two in each of 24 hours: 48 * 1014 = 48672.
    EXPECT_EQ(w->table().cell(16, 2).text, QStringLiteral("48672,00")) << "the mm line sums";

    // Set up before the click, because the click does not return until the modal dialog is closed.
    // An ASSERT in here leaves just this function, not the test.
    dialogs_test::whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmDimCollect*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->list()->count(), 2) << "blank names are left out";
        EXPECT_EQ(dialog->list()->item(1)->text(), QStringLiteral("mm")) << "sorted by text";
        EXPECT_EQ(dialog->list()->item(1)->checkState(), Qt::Checked) << "SUMDIM compared without case";
        EXPECT_FALSE(dialog->Changed());
        dialogs_test::saveScreenshot(dialog, QStringLiteral("report_sum_units"));
        // Both ticks change, so the result shows that one unit was dropped and another added.
        dialog->list()->item(1)->setCheckState(Qt::Unchecked);
        dialog->list()->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog->Changed());
        dialog->okButton()->click();
    });
    w->button("btnEinstellungen")->click();
    QStringList sumUnits;
    foundation::settings::IniLoadStrings(QStringLiteral("SUMDIM"), sumUnits, false);
    // The new list replaces the old one: MM is gone from the file.
    EXPECT_EQ(sumUnits, QStringList{QStringLiteral("°C")});
    EXPECT_EQ(w->table().cell(16, 2).text, QStringLiteral("1014,00")) << "the mm line now shows means";
    EXPECT_EQ(w->table().cell(16, 3).text, QStringLiteral("96672,00")) << "and the °C line sums";
    // The view's model is asked as well, since a rebuilt table alone would not show that the
    // window displays it.
    EXPECT_EQ(w->view()->model()->index(16, 2).data().toString(), QStringLiteral("1014,00"));
    delete w;
}

TEST_F(ReportWindowTest, AnExportThatCannotBeWrittenIsTold) {
    TFrmBerichte* w = window(kDayReport, reportDateValue(2024, 3, 14), march);
    // A plain file stands where the export needs a folder, so the target cannot be created.
    QFile plain(folder() + QStringLiteral("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Must exist before the export starts, because the message box waits for its answer inside
    // that call.
    dialogs_test::BoxAnswerer ok("OK");
    const ReportExportResult result = w->exportTableTo(folder() + QStringLiteral("plain/bericht"), 4);
    EXPECT_FALSE(result.error.isEmpty());
    ASSERT_EQ(ok.count(), 1);
    EXPECT_TRUE(ok.lastText().contains(QStringLiteral("bericht.TXT"))) << ok.lastText().toStdString();
    // The flag has to be cleared on the failure path too, or the window would go on refusing to
    // close.
    EXPECT_FALSE(w->inAction());
    delete w;
}

TEST_F(ReportWindowTest, TheTimeChoiceSetsTheStartAndKeepsItsSettings) {
    TSelbrookReportClass month;
    month.SetReportTyp(kMonthReport);
    {
        // This form is gone before the second one is made, so what the second shows must come from
        // the stored settings.
        TTimeReportsForm form;
        form.SetMrc(&month);
        EXPECT_EQ(form.pages()->currentIndex(), 1);
        form.monthYearList()->setCurrentText(QStringLiteral("2021"));
        form.monthList()->setCurrentText(QStringLiteral("7"));
        // The choice reaches the definition through the pointer given to SetMrc, without an Ok
        // button. A month report starts on the first of the chosen month.
        EXPECT_EQ(month.StartDate(), reportDateValue(2021, 7, 1));
        form.show();
        dialogs_test::saveScreenshot(&form, QStringLiteral("report_time_choice"));
    }
    EXPECT_EQ(foundation::settings::ReadIniString(QStringLiteral("TimeReports"), QStringLiteral("dtpMonthy"), {}),
              QStringLiteral("2021"));
    TSelbrookReportClass year;
    year.SetReportTyp(kYearReport);
    TTimeReportsForm again;
    // Checked before SetMrc, which shows that the constructor already loads the stored month.
    EXPECT_EQ(again.monthList()->currentText(), QStringLiteral("7")) << "read when made";
    again.SetMrc(&year);
    EXPECT_EQ(again.pages()->currentIndex(), 2);
    again.yearList()->setCurrentText(QStringLiteral("1995"));
    EXPECT_EQ(year.StartDate(), reportDateValue(1995, 1, 1));
}

// The day the time choice offers first is today: the hours measured so far show their means, the
// hours not yet reached stay empty. The hour running now is left out (it may hold one sample yet).
TEST_F(ReportWindowTest, TheDayReportOfTheRunningDayShowsTheHoursMeasuredSoFar) {
    TSelbrookReportClass day;
    day.SetReportTyp(kDayReport);
    {
        // Nobody chooses a date here: SetMrc alone puts the day offered first into the definition.
        TTimeReportsForm form;
        form.SetMrc(&day);
    }
    foundation::time::TRlm& rlm = foundation::time::rlm();
    const std::int32_t midnight = rlm.ConvertDateTimeValueToSecs(day.StartDate());
    const std::int32_t now = rlm.GetMomentanesDatum();
    // The start day and the clock are read one after the other, so midnight may pass in between.
    // The measurement must lie within the 86400 seconds after the report's start.
    if (now < midnight || now - midnight >= 86400)
        GTEST_SKIP() << "the day changed while the test ran";
    // A measurement since midnight, one sample a minute, valued by its hour (1 from 00:00, 2 from 01:00 ...).
    measuring::TKanalRecord& record = rig_.record(-1, -99);
    // Unit 2 is °C, which is not a sum unit here, so an hour shows its mean. The samples of one
    // hour are equal, which makes that mean their common value.
    record.setUnitIndex(2);
    record.setDecimals(2);
    rig_.lines.Add(&record);
    measuring::line::TDLine& line = *rig_.lines.FindALineByDeviceAndChannel(-1, record.channel());
    for (std::int32_t t = midnight; t <= now; t += 60) {
        measuring::line::TWertRecord w;
        // The integer division gives full hours since midnight: at 01:30, 5400 / 3600 = 1, so the
        // value is 2.
        measuring::line::BelegeWertRecord(w, t, 0, 1 + (t - midnight) / 3600);
        line.AddDaten(line.getAnzahl() + 1, w);
    }
    TFrmBerichte* report = window(kDayReport, day.StartDate(), {&line});
    // The slot of the current hour, from 0: at 10:20, 37200 / 3600 = 10.
    const int running = (now - midnight) / 3600;
    const ReportTable& table = report->table();
    ASSERT_EQ(table.rowCount(), 24 + kReportHeaderRows + kReportFooterRows);
    for (int hour = 0; hour < 24; ++hour) {
        if (hour == running)
            continue;
        const QString value = table.cell(kReportHeaderRows + hour, kReportFirstLineColumn).text;
        // With hour 10 running, hour 9 is complete and shows 10,00, while hour 11 must be empty
        // rather than zero.
        const QString expected = hour < running ? QStringLiteral("%1,00").arg(hour + 1) : QString();
        EXPECT_EQ(value, expected) << "the hour from " << hour << ":00, now " << running << ":xx";
    }
    report->close();
}

// A report reads the samples the lines hold: after a part switch, those of one part of the day. The
// window says which stretch of its period they cover, from the first to the last sample of its lines.
TEST_F(ReportWindowTest, TheWindowSaysWhichStretchOfItsPeriodTheSamplesCover) {
    // Samples of 10 to 12 March only, as a part file of those days holds them.
    measuring::line::TDLine* part = &hourlyLine(3, 3, 2024, 10, 12, [](int day) { return 10.0 * day; });
    const QString label =
        foundation::text::GetText(0, QStringLiteral("TfrmMKTReportTfrReportMKTReportMemo22"));
    struct Case {
        std::uint8_t type;
        double start;
        std::vector<measuring::line::TDLine*> lines;
        QString covered;
    };
    // The stretch is cut to the report's period and spans all its lines. The year case pairs 10 to
    // 12 March with a full March and gets the full month; a day without samples gets dashes. The
    // ends 00:15 and 23:45 are the first and last samples hourlyLine writes for a day.
    const Case cases[] = {
        {kDayReport,
         reportDateValue(2024, 3, 5),
         {march[0]},
         QStringLiteral("05.03.2024 00:15:00 -> 05.03.2024 23:45:00")},
        {kDayReport,
         reportDateValue(2024, 3, 11),
         {part},
         QStringLiteral("11.03.2024 00:15:00 -> 11.03.2024 23:45:00")},
        {kDayReport, reportDateValue(2024, 3, 5), {part}, QStringLiteral("- - - - - - -")},
        {kMonthReport,
         reportDateValue(2024, 3, 1),
         {part},
         QStringLiteral("10.03.2024 00:15:00 -> 12.03.2024 23:45:00")},
        {kYearReport,
         reportDateValue(2024, 1, 1),
         {part, march[1]},
         QStringLiteral("01.03.2024 00:15:00 -> 31.03.2024 23:45:00")},
    };
    for (const Case& c : cases) {
        TFrmBerichte* w = window(c.type, c.start, c.lines);
        EXPECT_EQ(w->coverageLabel()->text(), label + QLatin1Char(' ') + c.covered)
            << w->windowTitle().toStdString();
        // The covered stretch is a long text beside the toolbar buttons, so it must not run into
        // them.
        EXPECT_FALSE(w->coverageLabel()->geometry().intersects(w->button("btnVor")->geometry()));
        delete w;
    }
}

TEST_F(ReportWindowTest, TheLineChoiceAppliesTheCheckedLinesOnOk) {
    // Declared before the dialog, which keeps its address, so the list outlives it.
    ReportLineList chosen;
    TfrmKanSelectBericht dialog({march[0], march[1]});
    dialog.SetLineList(&chosen);
    dialog.show();
    ASSERT_EQ(dialog.lineList()->model()->rowCount(), 2);
    // Ticks the second line in the model; the list stays empty until Ok copies the ticked lines.
    dialog.lineList()->model()->setChecked(1, true);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("report_line_choice"));
    EXPECT_TRUE(chosen.empty()) << "nothing before Ok";
    dialog.okButton()->click();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- the printout

class ReportPrintTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        pdf = folder() + QStringLiteral("bericht.pdf");
    }
    // Draws the pages straight into a document and writes them as PDF, without the window's
    // preview. The layout is kept in a member so that a test can compare pages with it. The job
    // ends on return, which frees the document for the next printout.
    int printToPdf(const ReportTable& table, const QString& caption,
                   const std::function<bool()>& cancelled = [] { return false; }) {
        print::PrintJob job;
        EXPECT_TRUE(static_cast<bool>(job));
        job->BeginDoc();
        // The layout is measured on the open document, so BeginDoc has to come first.
        layout = reportPrintLayout(*job, table.lineCount(), table.rowCount());
        ReportPrintSource source{&table, caption, QStringLiteral("/daten/Kühlhaus.vrg"), coverage};
        EXPECT_TRUE(buildReportPages(*job, source, cancelled));
        EXPECT_TRUE(job->VPEngine.WritePdf(pdf));
        return job->GetPageCount();
    }
    // First and last page are the same number, counted from 1, so the text of a single page goes
    // to standard output.
    QString pageText(int page) {
        return run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
    }
    QString pdf;
    // Stays empty unless a test fills it before printToPdf.
    QString coverage;
    ReportPrintLayout layout;
};

TEST_F(ReportPrintTest, PagesHoldTheirCellsInOrderWithTheirHeaders) {
    // Tall margins so that a month takes two row blocks; one line more than a page is wide.
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("Top"), QStringLiteral("6.0000"));
    int across = 0;
    {
        // A first job just measures how many value columns fit. It must end before printToPdf
        // opens its own, since one document exists at a time.
        print::PrintJob job;
        job->BeginDoc();
        across = reportPrintLayout(*job, 1, 42).columnsPerPage;
    }
    ASSERT_GE(across, 2);
    for (int j = 3; j <= across + 1; ++j)
        march.push_back(&hourlyLine(j, 3, 2024, 1, 31, [j](int day) { return 1000.0 * j + day; }));
    TFrmBerichte* w = window(kMonthReport, reportDateValue(2024, 3, 1), march);
    coverage = w->coverageLabel()->text();
    // Two pages across times two row blocks down.
    ASSERT_EQ(printToPdf(w->table(), w->windowTitle()), 4);
    ASSERT_EQ(layout.pagesDown, 2);
    const int m = layout.rowsPerPage;
    // Pages run along the columns first: 1 and 2 hold the upper rows, 3 and 4 the lower rows.
    const QString first = pageText(1);
    const QString second = pageText(2);
    const QString third = pageText(3);
    const QString lastLine = QString::number(across + 1);
    EXPECT_TRUE(first.contains(QStringLiteral("1001,00"))) << first.toStdString();
    EXPECT_FALSE(first.contains(lastLine + QStringLiteral("001,00")));
    EXPECT_TRUE(second.contains(lastLine + QStringLiteral("001,00"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("1001,00")));
    // Page 3 is the second row block of the first columns: table rows m and on, down to the footer.
    const QString total = foundation::text::GetText(1824, "StResBericht10");
    // The total is the last of 3 + 31 + 8 = 42 rows, number 41. With fewer rows than that on a
    // page it falls into the second block, so page 3 has it and page 1 does not.
    ASSERT_LT(m, 41);
    EXPECT_TRUE(third.contains(total)) << third.toStdString();
    EXPECT_FALSE(first.contains(total));
    EXPECT_FALSE(third.contains(QStringLiteral("1001,00")));
    // The page header: number of pages, the data file, the caption.
    // (The text layout of pdftotext drops the blanks of "- 2 / 4 -".)
    EXPECT_TRUE(QString(second).remove(QLatin1Char(' ')).contains(QStringLiteral("-2/4-"))) << second.toStdString();
    EXPECT_TRUE(first.contains(foundation::text::GetText(1825, "StResBericht11") + QStringLiteral(" Kühlhaus.vrg")));
    EXPECT_TRUE(third.contains(w->windowTitle()));
    // What of the month the samples cover, on every page.
    for (const QString& page : {first, second, third})
        EXPECT_TRUE(page.contains(QStringLiteral("01.03.2024 00:15:00 -> 31.03.2024 23:45:00")))
            << page.toStdString();
    delete w;
}

TEST_F(ReportPrintTest, TheDayReportsDateIsInTheProgramsLanguage) {
    // A German program on a machine whose locale speaks English (the fixture puts the locale back).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFrmBerichte* w = window(kDayReport, reportDateValue(2024, 3, 5), march);
    ASSERT_GE(printToPdf(w->table(), w->windowTitle()), 1);
    const QString first = pageText(1);
    EXPECT_TRUE(first.contains(testsupport::germanDateInWords())) << first.toStdString();
    // English weekday names end in "day", and the long English date puts a comma after them, so
    // this one text catches all seven.
    EXPECT_FALSE(first.contains(QStringLiteral("day, "))) << "no English day name";
    delete w;
}

TEST_F(ReportPrintTest, APageThreeCellsWidePrintsOneValueColumn) {
    // Margins that leave about three cells of width.
    int cell = 0;
    {
        print::PrintJob job;
        job->BeginDoc();
        cell = reportPrintLayout(*job, 1, 1).cellWidth;
        const print::UnitRect client = job->GetClientRect();
        // The width left over beyond three cells goes into the right margin. With a client width
        // of 1700 and cells of 200, (1700 - 600) / 100 = 11 cm are added to the 1.0, and about
        // three cells remain.
        const double spare = (client.right - client.left - 3 * cell) / 100.0;  // in cm
        foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("Right"),
                                             QString::number(1.0 + spare, 'f', 4));
    }
    TFrmBerichte* w = window(kMonthReport, reportDateValue(2024, 3, 1), march);
    ASSERT_EQ(printToPdf(w->table(), w->windowTitle()), 2 * layout.pagesDown);
    // Three cells are the number, the label and one value column, so two lines need two pages
    // across.
    EXPECT_EQ(layout.columnsPerPage, 1);
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("1014,00"))) << pageText(1).toStdString();
    EXPECT_FALSE(pageText(1).contains(QStringLiteral("2014,00")));
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("2014,00")));
    delete w;
}

TEST_F(ReportPrintTest, OnePrintoutAtATimeAndNoPreviewAfterACancel) {
    TFrmBerichte* w = window(kMonthReport, reportDateValue(2024, 3, 1), march);
    TFrmBerichte* other = window(kDayReport, reportDateValue(2024, 3, 1), march);
    // While another job (a value-list printout, say) holds the document, the button does nothing.
    {
        // Holds the global document for this block; the block must end before the real printout
        // below.
        print::PrintJob held;
        w->button("btnDrucken")->click();
        EXPECT_FALSE(w->inAction());
        EXPECT_EQ(held->GetPageCount(), 0) << "nothing was drawn into the held document";
    }
    bool sawPreview = false;
    // printTable() does not return while its preview is open, so the checks of the running state
    // are made from a timer that fires inside that call.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        print::tMyVPE* document = print::MyVPE();
        if (document == nullptr || !document->PreviewForm()->isVisible())
            return;
        // Stopped first, so the checks run once even if events are handled during the calls below.
        poll.stop();
        sawPreview = true;
        EXPECT_TRUE(reportTablePrintRunning());
        EXPECT_TRUE(w->inAction());
        EXPECT_FALSE(w->close()) << "no closing while printing";
        const int pages = document->GetPageCount();
        // A second start is tried from the printing window and from another one; both must leave
        // the document and its page count as they are.
        w->printTable();
        other->printTable();
        EXPECT_EQ(print::MyVPE(), document) << "no second printout";
        EXPECT_EQ(document->GetPageCount(), pages);
        EXPECT_FALSE(other->inAction());
        // Closing the preview lets the outer printTable() return; without this the test would
        // hang.
        document->CloseNotify();
    });
    poll.start();
    w->printTable();
    // Proves that the timer's checks ran at all; otherwise they could be skipped unnoticed.
    EXPECT_TRUE(sawPreview);
    EXPECT_FALSE(reportTablePrintRunning());
    EXPECT_FALSE(w->inAction());

    // Esc while the pages are built: no preview.
    bool previewAfterCancel = false;
    QTimer esc;
    // An interval of 0 fires as soon as events are handled, so the cancel arrives while the pages
    // are still being built.
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        print::tMyVPE* document = print::MyVPE();
        if (document == nullptr)
            return;
        previewAfterCancel = previewAfterCancel || document->PreviewForm()->isVisible();
        foundation::app::GlobalNotify()->UserHasCanceled();
        // If a preview appears in spite of the cancel it is closed, so the test fails on the
        // recorded flag instead of hanging.
        if (document->PreviewForm()->isVisible())
            document->CloseNotify();
    });
    esc.start();
    w->printTable();
    esc.stop();
    EXPECT_TRUE(w->cancelled());
    EXPECT_FALSE(previewAfterCancel);
    // The cancel handler is removed after a cancelled printout, so a later Esc cannot reach a job
    // that has ended.
    EXPECT_FALSE(foundation::app::GlobalNotify()->hasUserCancel());
    delete other;
    delete w;
}

}  // namespace
}  // namespace reports::tables::ui
