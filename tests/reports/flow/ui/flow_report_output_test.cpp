// A volume-flow day report run over its temporary formula line and printed as PDF (pdftotext,
// pdftoppm), saved as CSV and as RTF (read back through LibreOffice), and a failure inside the
// evaluation.
#include "flow_rig.h"

#include "foundation/util/ansi.h"
#include "foundation/util/number_texts.h"
#include "reports/flow/flow_report_run.h"
#include "reports/flow/ui/flow_report_output.h"
#include "reports/print/ui/form_output.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/printer_setup.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTime>

#include <stdexcept>

namespace reports::flow::testing {
namespace {

using dialogs_test::BoxAnswerer;
using ui::saveFlowReport;

// Runs a volume-flow day report from definition to finished output and checks what a reader of the
// files would see. The fixture fills a flow line and describes the report; runEvaluator prepares
// it once, and the same prepared report is then written as PDF, CSV and RTF. External tools turn
// PDF and RTF back into text or pixels, and a tool that fails or hangs fails the test with its
// error output. The last test goes through the wizard instead, to see how an exception during
// evaluation is reported and cleaned up.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // Ten minutes, in milliseconds.
    const bool finished = tool.waitForFinished(600000);
    // The exit status is looked at only once the tool has finished. EXPECT is used because ASSERT
    // cannot return from a function with a result.
    EXPECT_TRUE(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << qPrintable(program) << ": " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString screenshotFolder() {
    const QString folder = testpaths::qBinary("/screenshots");
    // Also succeeds when the folder already exists, so repeated runs work.
    QDir().mkpath(folder);
    return folder;
}

class FlowReportOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty printer list keeps the tests independent of the printers on the machine. The
        // hook is global, hence the reset in TearDown.
        print::setInstalledPrintersForTesting([] { return print::InstalledPrinters{}; });
        FlowRig::fill(*rig.flow, 2.0, day + 600, day + 6 * 3600);  // 2 l/s until 06:00
        definition.SetReportName(QStringLiteral("Zulauf"));
        definition.SetSummenreport(tables::kVolumeFlowReport);
        definition.SetReportTyp(tables::kDayReport);
        definition.SetStartDate(dateValue(day));
        definition.AddKanal(FlowRig::handleOf(*rig.flow));
        // The formula is just the flow line itself, so the results differ from its samples only by
        // the unit conversion.
        definition.SetFormel(QStringLiteral("IX01M03;"));
        definition.SetColDims(1);  // m³/h, summed in m³
        definition.SetKopf1(QStringLiteral("Zulauf Becken 1"));
        definition.SetKopf2(QStringLiteral("Pumpwerk Nord"));
        // Braces delimit groups in RTF; this line makes sure they survive as text when the RTF
        // cells are compared with the CSV.
        definition.SetAdresse({QStringLiteral("Wasserverband Süd"), QStringLiteral("Postfach {1}")});
    }
    void TearDown() override { print::setInstalledPrintersForTesting(nullptr); }

    QString file(const char* name) const {
        return rig.w.folder.path() + QLatin1Char('/') + QLatin1String(name);
    }

    FlowRig rig;
    const std::int32_t day = secs(6, 5, 2024);
    tables::TSelbrookReportClass definition;
};

TEST_F(FlowReportOutput, AVolumeFlowDayReportAsPdfCsvAndRtf) {
    const QString picture = file("kopf.bmp");
    // 90 x 50 has the same proportions as the 450 x 250 picture frame, so the picture can fill it
    // undistorted.
    QImage red(90, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "BMP"));
    definition.SetPicturefile(picture);
    // Taken before the run, to show afterwards that the temporary formula line has left the list.
    const int lines = rig.w.f.rig.lines.GetLineCount();

    const FlowReportResult result = runEvaluator(definition, rig.parts, QDate(2024, 5, 7));
    ASSERT_EQ(result.outcome, FlowReportResult::Outcome::Prepared) << qPrintable(result.error);
    EXPECT_EQ(result.layout, "frReport1");
    EXPECT_EQ(rig.formulaChannels(), 0) << "the temporary formula channel is gone";
    EXPECT_EQ(rig.w.f.rig.lines.GetLineCount(), lines);

    // 2 l/s as the line stores it, in m³/h.
    const QString flow = foundation::util::fixedText(rig.flow->getDatenWert(1) * 3.6, 4);
    // 2 l/s would be 7.2 m³/h, but the stored sample is slightly smaller. The expected text is
    // therefore computed from the stored value, not from 2.
    ASSERT_TRUE(flow.startsWith(QStringLiteral("7,19"))) << qPrintable(flow);

    const QString pdf = file("zulauf.pdf");
    ASSERT_TRUE(print::WriteReportPdf(result.report, result.layout, pdf));
    // "-layout" keeps a table row on one text line, which the row checks below rely on; "-" sends
    // the text to standard output.
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* expected :
         {"Auswertung von Stundenwerten für den Messpunkt: Zulauf Becken 1", "Pumpwerk Nord",
          "Wasserverband Süd", "Zeit:", "m³/h", "Anzahl der Stunden",
          "Gesamtsumme:", "Minimaler Wert:", "Report: Zulauf", "1/1", "06.05.2024 00:00:00", "07.05.2024"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // The totals with their units: the sum in m³, the extremes and the mean in m³/h.
    const QStringList rows = text.split(QLatin1Char('\n'));
    // Takes the first row containing the label and collapses the column padding to single spaces.
    // A missing label gives an empty text, so the comparison fails instead of crashing.
    const auto rowWith = [&](const char* label) {
        const QStringList found = rows.filter(QString::fromUtf8(label));
        return found.isEmpty() ? QString() : found.front().simplified();
    };
    EXPECT_TRUE(rowWith("Gesamtsumme:").endsWith(QString::fromUtf8(" m³")))
        << qPrintable(rowWith("Gesamtsumme:"));
    EXPECT_EQ(rowWith("Maximaler Wert:"), QString::fromUtf8("Maximaler Wert: %1 m³/h").arg(flow));
    EXPECT_EQ(rowWith("Mittlerer Wert:"), QString::fromUtf8("Mittlerer Wert: %1 m³/h").arg(flow));
    // After the occupancy come minimum, maximum, mean and sum. A constant flow makes the first
    // three equal, and 7.19 m³/h over one hour is 7.19 m³, so the sum shows the same digits.
    EXPECT_EQ(rowWith("02:00"), QStringLiteral("02:00 100,0 %1 %1 %1 %1").arg(flow))
        << "a full hour sums its mean";

    // The head picture at the top right: 450 x 250 at (1550, 100) in 0.1 mm, red in its middle.
    const QString png = screenshotFolder() + QStringLiteral("/flow_report_sum");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, png});
    // pdftoppm appends the page number to the given prefix; a report of one page yields "-1.png".
    const QImage page(png + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    // An inch is 254 tenths of a millimetre and the page is rendered at 60 dpi: the picture's
    // centre (1775, 225) lands on pixel (419, 53).
    const auto pixelAt = [&](double x, double y) {  // 0.1 mm
        return page.pixelColor(static_cast<int>(x / 254.0 * 60), static_cast<int>(y / 254.0 * 60));
    };
    EXPECT_GT(pixelAt(1775, 225).red(), 200);
    // White paper has a high red value too; only the low green value proves that the picture is
    // there.
    EXPECT_LT(pixelAt(1775, 225).green(), 60);

    // The CSV of the same report, in Windows-1252.
    const QString csvFile = file("zulauf.csv");
    // The same call writes CSV here and RTF further down; the file name's extension makes the
    // difference.
    ASSERT_TRUE(saveFlowReport(result.report, csvFile));
    QFile csvIn(csvFile);
    ASSERT_TRUE(csvIn.open(QIODevice::ReadOnly));
    const QString csv = foundation::util::fromAnsi(csvIn.readAll());
    EXPECT_TRUE(csv.contains(QString::fromUtf8("Zeit:;Beleg. (%);Minimum;Maximum;Durchschnitt;Summe\r\n")))
        << qPrintable(csv);
    // The line breaks at both ends pin the whole row, with value and unit in cells of their own.
    EXPECT_TRUE(csv.contains(QString::fromUtf8("\r\nMaximaler Wert:;%1;m³/h\r\n").arg(flow)))
        << qPrintable(csv);

    // The RTF, converted by LibreOffice into ";"-separated UTF-8 text, holds the same cells.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        // Ends the test here; the PDF and CSV checks above have already run.
        GTEST_SKIP() << "LibreOffice is not installed (./x installs libreoffice-calc-nogui): RTF not checked";
    }
    const QString rtf = file("zulauf.rtf");
    ASSERT_TRUE(saveFlowReport(result.report, rtf));
    // A profile inside the test folder keeps this run apart from the user's own LibreOffice. In
    // the export options 59 is the semicolon and 34 the quote character, matching the split and
    // the quote removal below.
    runTool(office,
            {QStringLiteral("-env:UserInstallation=file://") + file("office"), QStringLiteral("--headless"),
             QStringLiteral("--infilter=Rich Text Format (StarCalc)"), QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,false,false"),
             QStringLiteral("--outdir"), rig.w.folder.path(), rtf});
    // The converter names its output after the RTF and so replaces the CSV saved earlier. That one
    // must have been read into csv before the conversion.
    QFile converted(file("zulauf.csv"));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const QString fromRtf = QString::fromUtf8(converted.readAll());
    QStringList cellsOfRtf;
    for (const QString& row : fromRtf.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        for (const QString& cell : row.split(QLatin1Char(';'))) {
            QString c = cell.trimmed().remove(QLatin1Char('"'));
            // The spreadsheet reads a slot label "01:00" as a time of day and writes it its own way.
            const QTime time = QTime::fromString(c, QStringLiteral("hh:mm:ss AP"));
            // "02:00:00 PM" becomes "14:00" again; cells that are no time stay as they are.
            if (time.isValid()) {
                c = time.toString(QStringLiteral("hh:mm"));
            }
            // Empty cells are dropped on both sides, so the comparison covers the texts and their
            // order, not the column padding.
            if (!c.isEmpty()) {
                cellsOfRtf << c;
            }
        }
    }
    QStringList cellsOfCsv;
    for (const QString& row : csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        for (const QString& cell : row.split(QLatin1Char(';'))) {
            if (!cell.trimmed().isEmpty()) {
                cellsOfCsv << cell.trimmed();
            }
        }
    }
    EXPECT_EQ(cellsOfRtf, cellsOfCsv) << qPrintable(fromRtf);
}

// A picture file that does not exist must not stop the report: the picture object stays in the
// prepared bands with an empty file name, and drawing passes over it.
TEST_F(FlowReportOutput, AMissingPictureFileIsLeftOut) {
    definition.SetPicturefile(file("fehlt.bmp"));
    const FlowReportResult result = runEvaluator(definition, rig.parts, QDate(2024, 5, 7));
    ASSERT_EQ(result.outcome, FlowReportResult::Outcome::Prepared);
    int pictures = 0;
    for (const print::form::PreparedBand& band : result.report.bands) {
        for (const print::form::PreparedObject& o : band.objects) {
            if (o.kind == print::form::FormObject::Kind::Picture) {
                ++pictures;
                EXPECT_TRUE(o.pictureFile.isEmpty());
            }
        }
    }
    // Without this count, the check inside the loop would also pass if the report held no picture
    // object at all.
    EXPECT_EQ(pictures, 1);
    print::PrintJob job;
    ASSERT_TRUE(job);
    print::DrawPreparedReport(*job, result.report);
    EXPECT_TRUE(job->VPEngine.Dump().filter(QStringLiteral(" PICT ")).isEmpty());
}

TEST_F(FlowReportOutput, AFailureInsideTheEvaluationIsNamedAndLeavesNoFormulaChannel) {
    // Set before the wizard is opened with these parts; it throws while the temporary formula
    // channel is in use.
    rig.parts.duringEvaluation = [] { throw std::runtime_error("Speicher erschöpft"); };
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    wizard->kindButton(tables::kVolumeFlowReport)->click();
    // Row 2 is the third line, IX01M03, as the formula checked at the end confirms.
    FlowRig::check(*wizard, 2);
    FlowRig::forwardTo(*wizard, 6);
    wizard->nameField()->setText("Zulauf");
    // Must exist before the click, which runs the evaluation and brings up the message box that
    // needs an answer.
    BoxAnswerer boxes("OK");
    wizard->forwardButton()->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QString::fromUtf8("Speicher erschöpft")))
        << qPrintable(boxes.lastText());
    // The failed run must not hand any report to the display callback.
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(rig.formulaChannels(), 0);
    EXPECT_FALSE(rig.w.setup->changed()) << "the run leaves the set-up as it was";
    ASSERT_NE(rig.reports.GetItemByName("Zulauf"), nullptr) << "the definition stays";
    // The wizard itself derived this formula from the checked line, and it is kept although the
    // evaluation failed.
    EXPECT_EQ(rig.reports.GetItemByName("Zulauf")->Formel(), "IX01M03;");
}

}  // namespace
}  // namespace reports::flow::testing
