// The device documentation over a network of every kind, as prepared bands and as PDF, and the run
// that lets the report network stand in for the table's network.

#include "../../connect/ui/modem_ui_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/images/sensor_list.h"
#include "logger/images/vocabulary.h"
#include "logger/setup/unit_table.h"
#include "logger/support/locale_scope.h"
#include "logger/tables/device_documentation.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/ixon_entry.h"
#include "logger/tables/ui/device_documentation_report.h"
#include "reports/print/ui/form_output.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace logger::tables::ui {
namespace {

using images::ImageKind;
using reports::print::form::PreparedBand;
using reports::print::form::PreparedReport;

// Gives each test a network with one device of each kind that has an image, plus a central
// actuator without one. The base class supplies the program folder in which the unit and sensor
// files are looked for.
class DocumentationReport : public ProgramDirTest {
protected:
    void SetUp() override {
        modemui::ensureApplication();
        // The base set-up has to run before folder() is used for the two data files below.
        ProgramDirTest::SetUp();
        units = std::make_unique<setup::TEinheitDat>(folder() + "units.dat");
        sensors = std::make_unique<images::tIxonSensoren>(folder() + "sensors.dat");

        auto two = images::createImage(ImageKind::Ixon200);
        two->getKanal(1)->setAnschluss(1);
        add(12, *two);
        auto display = images::createImage(ImageKind::CanDisplay);
        // The three active channels reappear in the band counts as the 3 in DetailData1 and in
        // Child5.
        display->SetAktKanaele(3);
        add(30, *display);
        auto group = images::createImage(ImageKind::GroupActuator);
        // Added after 12 and 30 on purpose for the order check: the report must list the devices
        // by identifier and not by the order of adding.
        add(7, *group);
        auto eight = images::createImage(ImageKind::Ixon208);
        eight->Setsw_version(31);
        add(20, *eight);
        network->addCanID(40, kCentralActuatorType);  // no image: not documented
    }
    // Identifier and type code are written into the image itself, so that it agrees with its
    // entry. The entry is added first, because the image is then stored under that identifier.
    void add(std::uint16_t canId, images::TIxon200& image) {
        image.Setkennung(canId);
        image.SetIxonTyp(images::typeCodeOfKind(image.kind()));
        network->addCanID(canId, image.GetIxonTyp());
        network->SetEEPromData(canId, image);
    }
    static int count(const PreparedReport& report, const QString& band) {
        return static_cast<int>(std::count_if(report.bands.begin(), report.bands.end(),
                                              [&](const PreparedBand& b) { return b.name == band; }));
    }
    // The texts of the band's memos, one string.
    static QString texts(const PreparedBand& band) {
        // The separator lets a caller look for a whole memo: "|7|" matches the memo "7" but not
        // "17". The first and last memo have a bar on one side only.
        QStringList out;
        for (const auto& o : band.objects)
            out << o.text;
        return out.join(QLatin1Char('|'));
    }

    // Held by shared pointer because runDeviceDocumentation exchanges this very pointer during a
    // run; a test that needs the original keeps a copy.
    std::shared_ptr<tIxonArray> network = std::make_shared<tIxonArray>();
    std::unique_ptr<setup::TEinheitDat> units;
    std::unique_ptr<images::tIxonSensoren> sensors;
    logger::testing::LocaleScope locale{QLocale::c()};
};

TEST_F(DocumentationReport, EveryKindPrintsItsSections) {
    const DocumentationSources sources{{QStringLiteral("Werk Nord"), QStringLiteral("Klima"), {"Halle 3"}},
                                       *sensors, *units, nullptr};
    // Goes through makeReportNetwork, as a run does, which leaves out device 40 for want of an
    // image. Four of the five devices remain.
    const PreparedReport report = prepareDocumentationReport(*makeReportNetwork(*network), sources);

    // Devices in identifier order: group actuator 7, two-channel 12, eight-channel 20, display 30.
    std::vector<QString> devices;
    for (const PreparedBand& b : report.bands)
        if (b.name == QLatin1String("MasterData1"))
            devices.push_back(texts(b));
    // Stops the test on a wrong count, since the checks below index devices 0 to 3.
    ASSERT_EQ(devices.size(), 4U) << QStringList(devices.begin(), devices.end()).join("\n").toStdString();
    EXPECT_TRUE(devices[0].contains(QStringLiteral("|7|"))) << devices[0].toStdString();
    EXPECT_TRUE(devices[3].contains(QStringLiteral("|30|")));
    // The operating mode shows for loggers only.
    EXPECT_FALSE(devices[0].contains(QStringLiteral("Betriebsmodus:")));
    EXPECT_TRUE(devices[1].contains(QStringLiteral("Betriebsmodus:")));
    EXPECT_FALSE(devices[3].contains(QStringLiteral("Betriebsmodus:")));

    // The band table: channel sections by kind, none for the group actuator.
    EXPECT_EQ(count(report, "DetailData1"), 2 + 8 + 3);
    // Only the two loggers have sensor sections, so the display's three channels are missing here.
    EXPECT_EQ(count(report, "Child6"), 2 + 8);
    EXPECT_EQ(count(report, "Child1"), 2);
    EXPECT_EQ(count(report, "Child2"), 8);
    EXPECT_EQ(count(report, "Child5"), 3) << "one slot section per active display channel";
    EXPECT_EQ(count(report, "Child7"), 1) << "the eight-channel logger of the new layout";
    EXPECT_EQ(count(report, "Child3"), 1);
    EXPECT_EQ(count(report, "Child4"), 1);

    // The first sensor band belongs to channel 1 of device 12, because device 7 comes earlier but
    // has no channel sections. Its connection type was set to 1 in SetUp.
    const auto sensorBand = std::find_if(report.bands.begin(), report.bands.end(),
                                         [](const PreparedBand& b) { return b.name == QLatin1String("Child6"); });
    EXPECT_TRUE(texts(*sensorBand).contains(QStringLiteral("Anschlußart:|") + images::getAnschlussart(1)))
        << texts(*sensorBand).toStdString();

    // Title page, a page per device, the closing page last.
    EXPECT_EQ(report.bands.back().name, QStringLiteral("PageFooter1"));
    const auto closing = std::find_if(report.bands.begin(), report.bands.end(),
                                      [](const PreparedBand& b) { return b.name == QLatin1String("ReportSummary1"); });
    ASSERT_NE(closing, report.bands.end());
    // The closing band must lie on the last page, whatever number of pages the devices take.
    EXPECT_EQ(closing->page, report.pageCount);
    // One title page, four device pages and the closing page make at least 6; a device may run
    // over to a further page.
    EXPECT_GE(report.pageCount, 6);

    // Kept for review beside the screenshots.
    QDir().mkpath(testpaths::qBinary("/screenshots"));
    const QString pdf = testpaths::qBinary("/screenshots/device_documentation.pdf");
    ASSERT_TRUE(reports::print::WriteReportPdf(report, QStringLiteral("Ixon-Protokoll"), pdf));
    QProcess tool;
    // The text is read back with the external program pdftotext; "-" sends it to standard output
    // and "-layout" keeps the arrangement on the page. If the program cannot be started, the text
    // is empty and the checks below fail.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tool.waitForFinished(-1);
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    for (const char* expected : {"Formblatt zur Inbetriebnahme Corvada", "Werk Nord", "Halle 3", "Konfiguration",
                                 "Anschlußart:", "Anzeigekanäle:", "Bemerkungen:", "(Unterschrift Varnel)",
                                 "(Name/Funktion)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The total appears on the first page, so it must be known before that page is written.
    EXPECT_TRUE(text.contains(QStringLiteral("1/%1").arg(report.pageCount)));
    // A placeholder still in brackets would mean that the title data was not filled in.
    EXPECT_FALSE(text.contains(QStringLiteral("[Anlage]")));
}

// The run receives the shared pointer by reference, puts the report network into it while the
// report is shown, and has to put the table's network back on each way out: normal end, exception
// and cancel.
TEST_F(DocumentationReport, TheReportNetworkStandsInForTheRunOnlyAlsoOnAThrow) {
    const std::shared_ptr<tIxonArray> own = network;
    // Weak, so that watching the report network does not keep it alive and expired() can prove its
    // release.
    std::weak_ptr<tIxonArray> standIn;
    int shown = 0;
    DocumentationRunSteps steps;
    steps.askTitle = [](QWidget*) { return true; };
    steps.show = [&](const PreparedReport& report) {
        ++shown;
        EXPECT_NE(network, own);
        // These checks run inside the step because the exchange can be seen only while the report
        // is shown.
        EXPECT_EQ(network->GetCount(), 4) << "copies of the devices with an image";
        EXPECT_NE(network->getEEPromData(12), own->getEEPromData(12)) << "a copy, not the table's image";
        EXPECT_EQ(count(report, "MasterData1"), 4);
        standIn = network;
    };
    runDeviceDocumentation(network, nullptr, steps);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(network, own);
    EXPECT_TRUE(standIn.expired()) << "the report network is freed";

    steps.show = [&](const PreparedReport&) {
        // Set anew before the throw: the pointer had already expired after the first run, and the
        // check below would otherwise say nothing about this one.
        standIn = network;
        throw std::runtime_error("preview failed");
    };
    EXPECT_THROW(runDeviceDocumentation(network, nullptr, steps), std::runtime_error);
    EXPECT_EQ(network, own);
    EXPECT_TRUE(standIn.expired());

    // The show step is still the throwing one, so a preview opened in spite of the cancel would
    // end the test with its exception.
    steps.askTitle = [](QWidget*) { return false; };
    runDeviceDocumentation(network, nullptr, steps);
    EXPECT_EQ(shown, 1) << "Abbruch in the title dialog: no report";
    EXPECT_EQ(network, own);
}

// Without a device that has an image the run returns before the title dialog, so the user is not
// asked for a title that no report would use.
TEST_F(DocumentationReport, ANetworkOfOnlyACentralActuatorHasNothingToPrint) {
    auto central = std::make_shared<tIxonArray>();
    central->addCanID(40, kCentralActuatorType);
    DocumentationRunSteps steps;
    bool asked = false;
    // The assignment is also the return value: the step would note that it was asked and agree to
    // go on.
    steps.askTitle = [&](QWidget*) { return asked = true; };
    runDeviceDocumentation(central, nullptr, steps);
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace logger::tables::ui
