// The value-list printout written as PDF: the pages along the rows of pages with their header rows,
// row numbers and statistics, the empty list, coloured values on a black-and-white printout, the page
// header variants (today's date in the program's language), and one printout at a time.
#include "mainwindow/ui/valuelist/value_list_ui_fixture.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/value_list_print.h"
#include "measuring/services.h"
#include "reports/print/ui/cell_box_drawing.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"
#include "reports/print/ui/printer_setup.h"
#include "support/german_dates.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using reports::print::PrintJob;
namespace ft = foundation::time;

// Prints value lists into a PDF in the test's folder and judges the result from outside: pdftotext
// gives the words of a page, pdftoppm an image whose pixels are examined. printToPdf() builds the
// pages from a table, with a hook to change the print source, and leaves behind the file and the
// layout that the tests use to find pages and boxes. There can be only one print document at a
// time, so a job has to end before the next one starts, and TearDown() checks that none is left.
// The last test goes through the window and its preview instead.
class ValueListPrintTest : public testing::ValueListUiTest {
protected:
    // The base comes first, because folder() is used below. The empty printer list keeps the
    // printers of the machine out of the page measurements.
    void SetUp() override {
        ValueListUiTest::SetUp();
        reports::print::setInstalledPrintersForTesting([] { return reports::print::InstalledPrinters{}; });
        pdf = folder() + "list.pdf";
    }
    void TearDown() override {
        // A document left open would stand in the way of the next test's printout, so it is
        // reported in the test that left it.
        EXPECT_EQ(reports::print::MyVPE(), nullptr);
        reports::print::setInstalledPrintersForTesting(nullptr);
        ValueListUiTest::TearDown();
    }
    // Builds the pages of the table into a PDF; the number of pages.
    int printToPdf(valuelist::MainListTable& table, bool colours = true,
                   const std::function<void(ValueListPrintSource&)>& adjust = {}) {
        // The job holds the one print document until this function returns, so the file is written
        // and the pages are counted before that.
        PrintJob job;
        EXPECT_TRUE(static_cast<bool>(job));
        job->BeginDoc();
        job->UseColors = colours;
        ValueListPrintSource source;
        // The source only points to the table, which belongs to the test and outlives the call.
        source.table = &table;
        source.currentFile = "/daten/messung.vrg";
        if (adjust)
            adjust(source);
        // Measured on the same job and with the same counts as the pages, so that boxes taken from
        // it later match what was printed.
        layout = valueListLayout(*job, table.visibleHeaderRows(), static_cast<int>(table.lines().size()),
                                 table.rowEntryCount());
        EXPECT_TRUE(buildValueListPages(*job, source, [] { return false; }));
        EXPECT_TRUE(job->VPEngine.WritePdf(pdf));
        return job->GetPageCount();
    }
    // First and last page are the same number, so one page is read; the final "-" sends the text
    // to standard output, where run() collects it.
    QString pageText(int page) {
        return run("pdftotext",
                   {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }
    // Waits up to 60 seconds for the tool. One that is missing, hangs or ends with an error fails
    // the test, but the function still returns whatever output there was.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.start(program, arguments);
        EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << program.toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QString pdf;
    valuelist::PrintLayout layout;
};

TEST_F(ValueListPrintTest, PagesRunAlongTheRowsOfPages) {
    // First the page's capacity, then two pages across and three down.
    {
        // A job just for measuring, in its own block so that it has ended before the printout
        // begins. How many rows and columns fit does not need the real number of lines.
        PrintJob job;
        job->BeginDoc();
        layout = valueListLayout(*job, 3, 1, 0);
    }
    const int across = layout.columnsPerPage;
    const int down = layout.rowsPerPage;
    // Two extra lines fit on a second page only if it holds at least two, and the five rows left
    // over need a third page with room for them; otherwise the page count below would be wrong.
    ASSERT_GE(across, 2);
    ASSERT_GE(down, 10);
    std::vector<valuelist::TDLine*> shown;
    // Two lines too many for one page make two pages across. Downwards the three statistics rows
    // count as well: with 40 rows per page, 82 samples + 3 = 85 rows fill 40, 40 and 5, so three
    // pages.
    const int lineCount = across + 2;
    const int rows = 2 * down + 5 - 3;
    for (int n = 1; n <= lineCount; ++n)
        shown.push_back(line(static_cast<std::int16_t>(n), rows).get());
    valuelist::MainListTable table;
    table.SettDLineList(shown);

    // Two across times three down. The order goes across first: pages 1 and 2 share the first
    // rows, page 3 goes back to the first columns with the next rows, and page 6 holds the end.
    ASSERT_EQ(printToPdf(table), 6);
    EXPECT_EQ(layout.totalPages(), 6);
    const QString first = pageText(1);
    const QString second = pageText(2);
    const QString third = pageText(3);
    const QString last = pageText(6);
    const QString firstLine = shown.front()->getErstelletext(3);
    const QString lastLine = shown.back()->getErstelletext(3);
    EXPECT_TRUE(first.contains(firstLine)) << first.toStdString();
    EXPECT_FALSE(first.contains(lastLine));
    EXPECT_TRUE(second.contains(lastLine)) << second.toStdString();
    EXPECT_FALSE(second.contains(firstLine));
    // The page numbers "- n -" (the text layout of pdftotext drops their blanks).
    EXPECT_TRUE(QString(first).remove(' ').contains("-1-")) << first.toStdString();
    EXPECT_TRUE(QString(second).remove(' ').contains("-2-"));
    EXPECT_TRUE(QString(last).remove(' ').contains("-6-"));
    // Both pages of a row block repeat its row numbers and times.
    const QString firstTime = table.timeText(table.rowEntry(0));
    EXPECT_TRUE(first.contains(firstTime));
    EXPECT_TRUE(second.contains(firstTime));
    // Entry number down, counted from 0, is the first one that no longer fits on the upper pages.
    EXPECT_TRUE(third.contains(table.timeText(table.rowEntry(down))));
    EXPECT_FALSE(third.contains(firstTime));
    EXPECT_TRUE(third.contains(firstLine)) << "every page repeats the header rows of its columns";
    EXPECT_TRUE(last.contains(foundation::text::GetText(1260, "StResMittel")));
    EXPECT_TRUE(
        first.contains(foundation::text::GetText(1201, "StResMainListPrintList") + " /daten/messung.vrg"));
}

TEST_F(ValueListPrintTest, AnEmptyListPrintsTheThreeStatisticsRows) {
    // A line without samples: there are no times and so no rows, but the page is still built.
    auto& a = line(1, 0);
    valuelist::MainListTable table;
    table.SettDLineList({a.get()});
    ASSERT_EQ(printToPdf(table), 1);
    const QString text = pageText(1);
    for (const auto& [id, name] : {std::pair{1258, "StResMin"}, {1259, "StResMax"}, {1260, "StResMittel"}})
        EXPECT_TRUE(text.contains(foundation::text::GetText(id, name))) << name;
}

// A heading wider than its column is printed whole in a smaller font,
// not cut after the device.
TEST_F(ValueListPrintTest, ALongHeadingIsPrintedWholeInItsColumn) {
    // Fixed names give headings of known length: a long one for odd channels and a shorter one for
    // even ones.
    measuring::services().deviceDescription = [](std::int16_t) { return QStringLiteral("IX01"); };
    measuring::services().channelDescription = [](std::int16_t, std::int16_t channel) {
        return channel % 2 != 0 ? QStringLiteral("Kühlraum") : QStringLiteral("Gefrierr");
    };
    auto& a = line(1, 2);
    auto& b = line(2, 2);
    valuelist::MainListTable table;
    table.SettDLineList({a.get(), b.get()});
    const QString heading = a->getErstelletext(3);
    ASSERT_EQ(heading, QStringLiteral("IX01/Kühlraum"));
    ASSERT_NE(b->getErstelletext(3), heading);
    ASSERT_EQ(printToPdf(table), 1);
    {
        // In the column's own size the heading does not fit.
        PrintJob job;
        job->BeginDoc();
        // Size 11 is set here as the column's own size, so the width measured next is that of the
        // heading before it is made smaller.
        reports::print::setPrintFont(*job, 11, true);
        // Makes sure the case is a real one: the heading must be wider than the column less the
        // inset on both sides, or the printout would have had nothing to shrink.
        ASSERT_GT(job->TextWidth(heading), layout.valueWidth - 2 * reports::print::kCellTextInset);
    }
    const QString text = pageText(1);
    // Exactly once: a heading that was cut would not be found whole, and one printed twice would
    // be counted twice.
    EXPECT_EQ(text.count(heading), 1) << text.toStdString();
    EXPECT_EQ(text.count(b->getErstelletext(3)), 1);
}

TEST_F(ValueListPrintTest, WithoutColoursAValueAboveItsMaximumIsBlackOnGrey) {
    // The limits are 0.0 and 50.0, so 20.0 is a normal value and 80.0 lies above the maximum.
    auto& a = line(1, 0, 1, 0.0, 50.0);
    a.add(t0, 20.0);
    a.add(t0 + 1, 80.0);
    valuelist::MainListTable table;
    table.SettDLineList({a.get()});
    for (bool colours : {false, true}) {
        printToPdf(table, colours);
        const QString png = folder() + (colours ? "colour" : "grey");
        // The option for a single file leaves the page number out of the name, so the image is
        // found as the given name plus ".png".
        run("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, png});
        QImage page(png + ".png");
        ASSERT_FALSE(page.isNull());
        const auto pixel = [&](const valuelist::CellBox& b, int dx) {
            // The layout counts in tenths of a millimetre, 254 to the inch, and the image has 100
            // pixels to the inch: the offset of 15 used below is about 6 pixels.
            const double scale = 100.0 / 254.0;
            return page.pixelColor(static_cast<int>((b.left + dx) * scale),
                                   static_cast<int>((b.top + b.bottom) / 2 * scale));
        };
        // Left in the box, where the right-aligned text does not reach: the background.
        const QColor above = pixel(valuelist::valueBox(layout, 1, 0), 15);
        const QColor normal = pixel(valuelist::valueBox(layout, 0, 0), 15);
        EXPECT_EQ(normal, QColor(Qt::white));
        // Whether the box of the value above its maximum holds a coloured (not grey) pixel.
        const valuelist::CellBox box = valuelist::valueBox(layout, 1, 0);
        bool coloured = false;
        bool dark = false;
        // Stays 5 units inside the box on each side, so that the lines around it are not taken for
        // text.
        for (int y = (box.top + 5) * 100 / 254; y < (box.bottom - 5) * 100 / 254; ++y)
            for (int x = (box.left + 5) * 100 / 254; x < (box.right - 5) * 100 / 254; ++x) {
                const QColor c = page.pixelColor(x, y);
                // Grey has equal red, green and blue; the margin of 60 lets small differences at
                // the edges of letters pass as grey.
                coloured =
                    coloured || std::abs(c.red() - c.blue()) > 60 || std::abs(c.red() - c.green()) > 60;
                dark = dark || c.lightness() < 80;
            }
        EXPECT_EQ(coloured, colours);
        // Without colours the grey ground has to mark the value, so both the dark text and the
        // shade are checked; with colours the ground stays white.
        if (!colours) {
            EXPECT_TRUE(dark) << "black text";
            EXPECT_EQ(above, QColor(231, 231, 231));
            QImage copy = page.copy();
            copy.save(testpaths::qBinary("/screenshots/value_list_printout.png"));
        } else {
            EXPECT_EQ(above, QColor(Qt::white)) << "with colours the value itself is coloured";
        }
    }
    // The file is the one from the last pass, the coloured one.
    EXPECT_TRUE(pageText(1).contains("80.0"));
}

TEST_F(ValueListPrintTest, PageHeaderVariants) {
    auto& a = line(1, 2);
    valuelist::MainListTable table;
    table.SettDLineList({a.get()});
    printToPdf(table, true, [](ValueListPrintSource& s) {
        s.texts = {"Kühlhaus 3", "Prüfung im März", "", true};
    });
    QString text = pageText(1);
    EXPECT_TRUE(text.contains("Kühlhaus 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Prüfung im März"));

    // 86399 is one second less than a day, so the range ends on the last second of the 24 hours
    // from t0, and that end has to appear in the header.
    table.setTimeRange(true, t0, t0 + 86399);
    printToPdf(table, true, [](ValueListPrintSource& s) {
        s.filtered = true;
        s.dataPath = "/daten/archiv";
    });
    text = pageText(1);
    EXPECT_TRUE(text.contains(foundation::text::GetText(1835, "StResFilteredValueList")));
    EXPECT_TRUE(text.contains(ft::rlm().ReturnDateTimeString(t0 + 86399)));
    EXPECT_TRUE(text.contains("/daten/archiv"));

    // Today's date in words, in German although the machine's locale speaks English.
    table.setTimeRange(false, 0, 0);
    // Keeps the current default locale to put back at the end; it holds for the whole process, so
    // a later test would otherwise run under the English one.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Thirty folders of 12 characters, the leading slash and the file name make 372 characters,
    // far too many for one line. The middle is dropped, while the file name must remain.
    const QString longPath = "/" + QString("verzeichnis/").repeated(30) + "messung.vrg";
    printToPdf(table, true, [&](ValueListPrintSource& s) {
        s.diagramTitle = "Kühlraum";
        s.boundToDiagram = true;
        s.currentFile = longPath;
    });
    text = pageText(1);
    EXPECT_TRUE(text.contains(foundation::text::GetText(1203, "StResMainListDiagrammTitel") + " Kühlraum"));
    EXPECT_TRUE(text.contains("/.../verzeichnis/")) << "a long path is shortened: " << text.toStdString();
    EXPECT_TRUE(text.contains("messung.vrg"));
    EXPECT_TRUE(text.contains(testsupport::germanDateInWords())) << text.toStdString();
    QLocale::setDefault(machine);
}

TEST_F(ValueListPrintTest, ASecondPressWhileThePreviewIsOpenDoesNothing) {
    foundation::app::CreateGlobalNotify();
    auto& a = line(1, 5);
    auto* w = new TfrmMainList;
    w->SettDLineList({a.get()});
    w->show();
    bool sawPreview = false;
    QTimer poll;
    poll.setInterval(5);
    // PrintValueList() does not return until the preview is closed, so the checks on the open
    // preview have to run from this timer, inside the event loop of that call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        reports::print::tMyVPE* document = reports::print::MyVPE();
        // Wait for the preview: the pages are built first.
        if (document == nullptr || !document->PreviewForm()->isVisible())
            return;
        // Stopped first, so that the checks run once even if events are handled while they are
        // going on.
        poll.stop();
        sawPreview = true;
        EXPECT_TRUE(w->busy());
        EXPECT_FALSE(w->button("btnDrucken")->isEnabled());
        EXPECT_FALSE(w->close()) << "the window cannot close while it prints";
        const int pages = document->GetPageCount();
        // The second press, made while the first call is still running: it has to come back at
        // once and leave the document and its pages as they were.
        w->PrintValueList();
        EXPECT_EQ(reports::print::MyVPE(), document) << "no second printout";
        EXPECT_EQ(document->GetPageCount(), pages);
        // Closes the preview, which lets the outer PrintValueList() return; without it the test
        // would hang there.
        document->CloseNotify();
    });
    poll.start();
    w->PrintValueList();
    // Without this the test would pass even if the preview had never appeared and none of the
    // checks in the timer had run.
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(reports::print::MyVPE(), nullptr);
    EXPECT_FALSE(w->busy());
    EXPECT_TRUE(w->button("btnDrucken")->isEnabled());
    delete w;
    foundation::app::GlobalExit();
}

}  // namespace
}  // namespace mainwindow::ui
