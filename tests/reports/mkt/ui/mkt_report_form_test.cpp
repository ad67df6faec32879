// The MKT report of a line over two periods as PDF, read back with pdftotext: the head, the line, both
// period texts and the MKT of a day at 20 °C and a day at 30 °C.
#include "../mkt_fixture.h"
#include "reports/mkt/mkt_executor.h"
#include "reports/mkt/ui/mkt_report_form.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/printer_setup.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace reports::mkt {
namespace {

using testing::secs;
using testing::steady;

// Runs the report on the MKT fixture without the machine's printers, so the result is the same on
// a host with or without any.
class MktReportFormTest : public testing::MktTest {
protected:
    void SetUp() override {
        MktTest::SetUp();
        dialogs_test::ensureApplication();
        // An empty printer list replaces the query of installed printers until TearDown passes
        // nullptr.
        print::setInstalledPrintersForTesting([] { return print::InstalledPrinters{}; });
    }
    void TearDown() override {
        // The form is a local of the test body and already destroyed here, so this checks that
        // nothing of the print engine outlives it.
        EXPECT_EQ(print::MyVPE(), nullptr);
        print::setInstalledPrintersForTesting(nullptr);
        MktTest::TearDown();
    }
};

TEST_F(MktReportFormTest, ReportAsPdf) {
    const std::int32_t mar1 = secs(1, 3, 2024);
    testing::Samples samples = steady(mar1, 3600, 24, 20);
    // Hourly samples: 24 at 20 °C from 1 March 00:00, then 24 at 30 °C from 2 March 00:00,
    // appended in rising time order.
    const testing::Samples second = steady(mar1 + 86400, 3600, 24, 30);
    samples.insert(samples.end(), second.begin(), second.end());
    const measuring::line::TDLine& line = valueLine(QStringLiteral("°C"), samples, QStringLiteral("Kühlraum"));
    TMKTSaveClass& d = MktSaveClass();
    d.SetLineList({measuring::line::TDLineView(line)});
    // The first period ends at the start of 2 March but takes in that whole day, so both
    // temperatures count. The April period has no samples and yields the dashes checked below.
    d.SetTimeList({{mar1, mar1 + 86400}, {secs(1, 4, 2024), secs(2, 4, 2024)}});
    d.SetMKTName(QStringLiteral("Report"));
    ASSERT_TRUE(d.SaveMKTConfig());
    TMKTExecutor executor(d, MktJob{QStringLiteral("Report"), {}, QStringLiteral("Anna"), false});
    ASSERT_TRUE(executor.PrepareMKTReports());
    executor.Execute();
    EXPECT_EQ(executor.GetMKTResult(0)->GetMKTAsString(1), QStringLiteral("--- °C"));

    ui::TfrmMKTReport form(executor, folder() + QStringLiteral("Data"));
    const QString pdf = folder() + QStringLiteral("mkt.pdf");
    ASSERT_TRUE(form.writePdf(pdf));
    QProcess tool;
    // The "-" sends the text to standard output and -layout keeps the columns. Without the tool on
    // the path the wait fails and the test stops.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // 26.26 °C follows from the constants: 83.144 / 0.0083144 is 10000 K, and averaging
    // exp(-10000/T) over 293.15 K and 303.15 K gives back 299.41 K, above the plain mean of 25 °C
    // because warm hours weigh more.
    for (const char* expected : {"MKT Stabilitätsreport", "Ausgedruckt von:", "Anna", "1/1", "83,144 kJ/mole",
                                 "0,0083144 kJ/mole*K", "Kanal:", "Kühlraum", "01.03.2024 -> 02.03.2024",
                                 "01.04.2024 -> 02.04.2024", "26.26 °C", "--- -> ---", "Herstellungsleiter",
                                 "Qualitätssicherung", "(Datum/Unterschrift)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

}  // namespace
}  // namespace reports::mkt
