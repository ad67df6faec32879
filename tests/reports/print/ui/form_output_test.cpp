// A form report of two pages over master and detail data through the print document as PDF, checked
// with poppler's tools: variables filled, "2/2" from the page variables, the hidden child band absent,
// the new page, the picture drawn.
#include "print_test_support.h"

#include "reports/print/form/report_fixture.h"
#include "reports/print/ui/form_output.h"
#include "reports/print/ui/form_registration.h"
#include "reports/print/ui/my_vpe.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// The layout alone: its events would outlive the fixture that answers them.
std::unique_ptr<reports::print::form::FormReport> registeredLayout() {
    // The temporary fixture is destroyed at the end of this statement and only the report is moved
    // out of it. Data sets and callbacks are removed before the report is handed on, since they
    // belong to the fixture; what is left can be read for its memos but has no data to print.
    auto report = std::move(form_test::TwoLevelReport().report);
    report->dataSets.clear();
    report->OnGetValue = nullptr;
    report->OnBeginBand = nullptr;
    return report;
}
}  // namespace
// The registration takes the function, not a finished report. The area and class name given here
// are the ones the test below looks for.
VRG_REGISTER_FORM_REPORT("reports", "TfrmFormTest", registeredLayout)

namespace reports::print {
namespace {

TEST(FormRegistration, TheCollectCommandGetsEveryRegisteredReportsMemos) {
    QStringList keys;
    for (const foundation::text::ui::CollectedText& t : foundation::text::ui::collectSourceTexts()) {
        // Other registered reports may be collected in the same run, so only the texts of this
        // file's class are looked at.
        if (t.formClass == QStringLiteral("TfrmFormTest")) {
            EXPECT_EQ(t.area, QStringLiteral("reports"));
            keys << t.fullName + QLatin1Char('=') + t.text;
        }
    }
    // The whole list is compared, so an additional memo fails the test just like a missing one.
    // The semicolon within the second text must survive the collecting.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("TfrmFormTestTfrReportfrReport1Memo5=Minimum"),
                                 QStringLiteral("TfrmFormTestTfrReportfrReport1Memo6=Ende; der Linien")}))
        << "memos with variables take no part";
}

class FormOutputTest : public PrintLayerTest {};

TEST_F(FormOutputTest, TwoPagesAsPdf) {
    const QString picture = folder() + QStringLiteral("logo.png");
    // Plain red in the 2 : 1 proportions of the picture's frame, so that one pixel from the middle
    // is enough to recognise it.
    QImage red(60, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    form_test::TwoLevelReport t;
    // The picture is set before the report is prepared, because the output is made from the
    // prepared pages.
    t.setPicture(picture);
    const form::PreparedReport prepared = form::PrepareReport(*t.report);
    const QString pdf = folder() + QStringLiteral("report.pdf");
    ASSERT_TRUE(WriteReportPdf(prepared, QStringLiteral("Formularbericht"), pdf));

    const QString pageOne =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QString pageTwo =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                              QStringLiteral("2"), pdf, QStringLiteral("-")});
    // "1/2" needs the total already on the first page, so the page variables are filled with the
    // final count.
    for (const char* text : {"Bericht Test", "Linie L1", "Kind L1", "107", "1/2"}) {
        EXPECT_TRUE(pageOne.contains(QString::fromUtf8(text))) << text << "\n" << pageOne.toStdString();
    }
    for (const char* text : {"Linie L2", "207", "Ende; der Linien", "2/2"}) {
        EXPECT_TRUE(pageTwo.contains(QString::fromUtf8(text))) << text << "\n" << pageTwo.toStdString();
    }
    EXPECT_FALSE(pageTwo.contains(QStringLiteral("Kind L2"))) << "the hidden child band";
    EXPECT_FALSE(pageOne.contains(QStringLiteral("Linie L2"))) << "the second line starts page two";

    // The summary's picture on page two: 600 x 300 at (100, 1200) in 0.1 mm, red in its middle.
    const QString png = screenshotFolder() + QStringLiteral("/form_report_page");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, png});
    const QImage page(png + QStringLiteral("-2.png"));
    ASSERT_FALSE(page.isNull());
    // Turns 0.1 mm into pixels at the 60 dpi asked for above: x = 400 gives 94 and y = 1350 gives
    // 318.
    const auto pixelAt = [&](double x, double y) {  // 0.1 mm
        return page.pixelColor(static_cast<int>(x / 254.0 * 60), static_cast<int>(y / 254.0 * 60));
    };
    // The frame runs from 100 to 700 and from 1200 to 1500, which puts its middle at 400, 1350.
    // The limits below leave room for small colour differences from rendering.
    const QColor middle = pixelAt(400, 1350);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    // 900 lies 200 units to the right of the frame's edge.
    EXPECT_EQ(pixelAt(900, 1350), QColor(Qt::white)) << "nothing beside the picture";
}

TEST_F(FormOutputTest, APictureIsKeptInThePageModelAndAMissingFileIsLeftOut) {
    const QString picture = folder() + QStringLiteral("logo.png");
    // Only the file's existence and its place on the page count here, so the image is not filled.
    QImage(20, 10, QImage::Format_RGB32).save(picture);
    for (const QString& file : {picture, folder() + QStringLiteral("missing.png")}) {
        form_test::TwoLevelReport t;
        t.setPicture(file);
        PrintJob job;
        ASSERT_TRUE(job);
        // There is no BeginDoc before this call: drawing a prepared report opens the document
        // itself.
        DrawPreparedReport(*job, form::PrepareReport(*t.report));
        const QStringList pictures = job->VPEngine.Dump().filter(QStringLiteral(" PICT "));
        if (file == picture) {
            // Exactly one picture, on page two, with the file's path kept in the item. Its
            // rectangle is the 600 x 300 frame, not the 20 x 10 pixels of the file.
            EXPECT_EQ(pictures, QStringList{QStringLiteral("p2 PICT 100,1200-700,1500 '%1'").arg(picture)});
        } else {
            EXPECT_TRUE(pictures.isEmpty());
        }
        // Leaving out the picture must not change the division into pages.
        EXPECT_EQ(job->GetPageCount(), 2);
    }
}

}  // namespace
}  // namespace reports::print
