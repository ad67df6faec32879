// Measuring from the main window, end to end: the window (offscreen) with the program's objects and
// services, the demo set-up built from a network fixture, the simulated logger network on a socat
// pseudo-terminal. Start from the menu, cycles, a stop while a cycle polls, save and open again.

#include "diagrams/kinds.h"
#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_record.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_read_cache.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/colorref.h"
#include "foundation/util/file_sync.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/demo_simulator.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/recording_document_host.h"
#include "mainwindow/ui/document_left.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "measuring/line/sample_notices.h"
#include "measuring/line/value_record.h"
#include "measuring/list/multi_line.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "sim_process_support.h"
#include "support/test_paths_qt.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;
using ixonsim::testing::SimulatorSetup;
using mainwindow::RecordingDocumentHost;

const char* const kE2eNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000},
        {"channel": 2, "loggingMode": 1, "storageMode": 5, "min": 4000, "value": 5000}]},
    {"canId": 291, "type": 10, "channels": [
        {"channel": 3, "loggingMode": 1, "storageMode": 7, "min": 7000, "max": 9000, "value": 8000}]}]})";

// The words the simulator answers, by device and line channel.
const std::map<std::pair<int, int>, int> kWords = {{{1, 1}, 2000},     {{1, 101}, 1000},  {{1, 201}, 3000},
                                                   {{1, 2}, 5000},     {{1, 102}, 4000},  {{291, 3}, 8000},
                                                   {{291, 103}, 7000}, {{291, 203}, 9000}};

double scaled(int word) {
    return demodoc::kRangeMin + word * (demodoc::kRangeMax - demodoc::kRangeMin) / 65520.0;
}

// The document commands' dialogs: the file dialogs name the test's document.
std::unique_ptr<RecordingDocumentHost> dialogsNaming(const QString& document) {
    auto host = std::make_unique<RecordingDocumentHost>();
    host->openAs = document;
    host->saveAs = document;
    return host;
}

struct Sample {
    std::int32_t time;
    double value;
    bool operator==(const Sample&) const = default;
};
using Samples = std::map<std::pair<int, int>, std::vector<Sample>>;

Samples samplesOfAllLines() {
    Samples out;
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        auto& series = out[{line->getGeraet(), line->getKanalNumber()}];
        for (std::int32_t i = 1; i <= line->getAnzahl(); ++i) {
            measuring::line::TWertRecord r;
            line->getDaten(i, r);
            series.push_back({r.Zeit, r.Wert});
        }
    }
    return out;
}

std::vector<std::uint8_t> userActions() {
    std::vector<std::uint8_t> out;
    events::tEventFile* store = events::eventFile();
    for (std::int32_t row = 1; store && row <= store->GetActionCount(); ++row)
        out.push_back(store->getNamedItem(row, events::kUserAction)->get(events::field::Action));
    return out;
}

QString restartRecordDocument() {
    return foundation::settings::fReadIniString(mainwindow::TMeasurement::restartRecordFile(),
                                                QStringLiteral("NEUSTART"), QStringLiteral("DATEI"),
                                                QStringLiteral("<none>"));
}

class MeasuringEndToEnd : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        platform::setTickClock(&shortTicks);
        logger::protocol::LoadDectSettings();
        mainwindow::mainServices() = mainwindow::MainServices{};
        objects = std::make_unique<mainwindow::ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
        logger::connect::installTransferWindow(logger::protocol::Trans());
        // The diagrams as the program entry wires them.
        diagrams::services().lines = &diagramLines;
        diagrams::services().notices = &notices;
        mainwindow::mainServices().sampleNotices = &notices;
        diagrams::ui::registerYtDiagram();
    }
    void TearDown() override {
        if (alertClient)
            events::alarms::AlertClientExit();
        mainwindow::ui::unwireMeasuring();
        window.reset();
        mainwindow::ui::closeTheDocumentLeft();
        diagrams::ui::registerDiagramKind(0, nullptr);
        diagrams::services() = diagrams::DiagramServices{};
        objects.reset();
        mainwindow::mainServices() = mainwindow::MainServices{};
        mainwindow::setClosing(false);
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // The demo as ./x run starts it, its window shown: its settings (day part files, the online text
    // export), its document and its sensor and unit tables written at build time, the simulator on the
    // copy of the fixture made with them.
    void openDemo() {
        QFile settings(testpaths::qSource("/data/demo/VRG7.INI"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        demoSim = std::make_unique<SimulatorProcess>(
            Route::SocatPty, SimulatorSetup{readFile(testpaths::qBinary("/demo/network.json")),
                                            {},
                                            {"--baud", "9600", "--turnaround-ms", "2"}});
        ASSERT_TRUE(demoSim->ok()) << demoSim->error().toStdString();
        // The template's keys, through the program's settings (which keep what they read).
        QString section;
        for (const QByteArray& raw : settings.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('[')) {
                section = line.mid(1, line.size() - 2);
            } else if (line.contains('=')) {
                const QString value = line.section('=', 1).replace(QStringLiteral("@COM@"), demoSim->ptyPath());
                foundation::settings::WriteIniString(section, line.section('=', 0, 0), value);
            }
        }
        foundation::settings::INIgetSave();
        foundation::settings::DaylyGetSave();
        QDir().mkpath(folder() + "Data");
        ASSERT_TRUE(QFile::copy(testpaths::qBinary("/demo/Demo.VRG"), folder() + "Data/Demo.VRG"));
        for (const char* table : {"DefSens.Dat", "VRGFUEHL.DAT", "VRGEINH.DAT"})
            ASSERT_TRUE(QFile::copy(testpaths::qBinary("/demo/") + table, folder() + table)) << table;
        // The active-alarm client, as the program entry makes it.
        events::alarms::InitAlertClient();
        alertClient = true;
        mainwindow::ui::wireDocuments(std::make_unique<RecordingDocumentHost>());
        window = std::make_unique<mainwindow::ui::TfrmMain>(QStringList{folder() + "Data/Demo.VRG"});
        mainwindow::ui::attachMeasuring(*window);
        window->resize(1024, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    std::unique_ptr<SimulatorProcess> demoSim;
    bool alertClient = false;
    std::unique_ptr<mainwindow::ProgramObjects> objects;
    std::unique_ptr<mainwindow::ui::TfrmMain> window;
    diagrams::MultiLineLookups diagramLines;
    measuring::line::SampleNotices notices;
};

TEST_F(MeasuringEndToEnd, StartCyclesStopWhilePollingSaveAndOpenAgain) {
    // The set-up from the fixture, and the simulator answering with the same images.
    mainwindow::simtest::DemoSimulator network = mainwindow::simtest::startDemoSimulator(
        folder(), kE2eNetwork, 1, {"--baud", "9600", "--turnaround-ms", "2"});
    ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
    SimulatorProcess& sim = *network.sim;
    // A line for every channel of both loggers and its minimum and maximum series.
    ASSERT_EQ(measuring::list::MultiLine().GetLineCount(), 30);
    foundation::settings::INIsetSave({100, true, false});
    foundation::settings::INIgetSave();

    const QString document = folder() + "Data/e2e.VRG";
    QDir().mkpath(folder() + "Data");
    mainwindow::ui::wireDocuments(dialogsNaming(document));
    window = std::make_unique<mainwindow::ui::TfrmMain>(QStringList{});
    mainwindow::ui::attachMeasuring(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    mainwindow::TDocuments& docs = *mainwindow::ui::programDocuments();
    mainwindow::TMeasurement& measurement = *mainwindow::ui::programMeasurement();
    auto* hub = foundation::app::GlobalNotify();
    // A Y/t diagram of the first logger's first channel measures along and is kept in the document.
    diagrams::ui::TMultiDia& multi = *window->multiDia();
    diagrams::ui::TDiaWithTop* yt = multi.AddDia(0, true, false);
    ASSERT_NE(yt, nullptr);
    diagrams::TDLine* firstChannel = diagramLines.FindALineByDeviceAndChannel(1, 1);
    ASSERT_NE(firstChannel, nullptr);
    yt->AddALine(firstChannel);

    // Start: the document has no name, so the save dialog names it first.
    window->runCommand("Messungstarten");
    ASSERT_TRUE(measurement.measuring());
    EXPECT_TRUE(multi.measuring());
    EXPECT_EQ(docs.name(), document);
    EXPECT_EQ(restartRecordDocument(), document);
    EXPECT_TRUE(QFileInfo::exists(foundation::app::watchDogFile()));

    const int kCycles = 4;
    auto fewest = [] {
        std::int32_t n = INT32_MAX;
        for (const auto& line : measuring::list::MultiLine().snapshot())
            if (kWords.count({line->getGeraet(), line->getKanalNumber()}))
                n = std::min(n, line->getAnzahl());
        return n;
    };
    ASSERT_TRUE(testsupport::pumpUntil([&] { return fewest() >= kCycles; }, 60000));

    // A stop while a cycle polls: the replies now take 600 ms each.
    // The next cycle to begin polls with them.
    sim.setFaults(R"({"faults": [{"command": "?N", "action": "delay", "ms": 600}]})");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !hub->SteuerCallMessung(); }, 20000));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return hub->SteuerCallMessung(); }, 20000));
    window->runCommand("Messungbeenden1");
    int attemptsWhenCycleEnded = -1;
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] {
            if (attemptsWhenCycleEnded < 0 && !hub->SteuerCallMessung())
                // Seen between the cycle's end and the next retry; a retry that came first completed.
                attemptsWhenCycleEnded = measurement.stopAttempts() - (measurement.measuring() ? 0 : 1);
            return !measurement.measuring();
        },
        30000));
    sim.setFaults("{}");
    EXPECT_FALSE(multi.measuring());
    ASSERT_GE(attemptsWhenCycleEnded, 1);
    EXPECT_EQ(measurement.stopAttempts(), attemptsWhenCycleEnded + 1);

    EXPECT_EQ(restartRecordDocument(), QString());
    EXPECT_FALSE(QFileInfo::exists(foundation::app::watchDogFile()));

    // The lines hold the simulator's words, cycle by cycle.
    // Channels that do not log stay empty.
    const Samples measured = samplesOfAllLines();
    for (const auto& [key, series] : measured) {
        SCOPED_TRACE(testing::Message() << key.first << "/" << key.second);
        if (!kWords.count(key)) {
            EXPECT_TRUE(series.empty());
            continue;
        }
        ASSERT_GE(series.size(), std::size_t(kCycles));
        for (int c = 0; c < kCycles; ++c) {
            EXPECT_NEAR(series[c].value, scaled(kWords.at(key)), 0.01) << c;
            // One sample per cycle (a cycle that took longer than the cycle time skips a grid point).
            if (c > 0) {
                EXPECT_GT(series[c].time, series[c - 1].time) << c;
            }
        }
    }

    // Save and open again: the same samples; the started and ended events are in the ".EVT".
    window->runCommand("Speichern");
    docs.setName(document);
    ASSERT_TRUE(docs.OeffneDatei());
    EXPECT_EQ(samplesOfAllLines(), measured);
    ASSERT_EQ(multi.GetAnzahlDias(), 1);
    EXPECT_EQ(multi.GetDia(0)->Kennung(), diagrams::kind::kYt);
    ASSERT_EQ(multi.GetDia(0)->GetLineCount(), 1);
    EXPECT_EQ(multi.GetDia(0)->GettDLineList()[0], diagramLines.FindALineByDeviceAndChannel(1, 1));
    const std::vector<std::uint8_t> actions = userActions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), 7), actions.end());
    EXPECT_NE(std::find(actions.begin(), actions.end(), 8), actions.end());
}

// The demo as ./x run starts it: its settings (day part files, the online text export), its document
// and its sensor and unit tables written at build time, the simulator on the copy of the fixture made
// with them. The document opens with a Y/t diagram of the demo's lines; the simulated values cross the
// demo's limits within the first cycles. (The sensor and unit tables are the process's first ones, so
// their names in the export are checked with the program itself, demo_program_e2e_test.cpp.)
TEST_F(MeasuringEndToEnd, TheDemoShowsItsLinesAndRaisesItsAlarms) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    mainwindow::TDocuments& docs = *mainwindow::ui::programDocuments();
    mainwindow::TMeasurement& measurement = *mainwindow::ui::programMeasurement();
    ASSERT_EQ(docs.name(), folder() + "Data/Demo.VRG");
    ASSERT_GT(measuring::list::MultiLine().GetLineCount(), 0);
    // The Y/t diagram of the three demo lines came with the document.
    diagrams::ui::TMultiDia& multi = *window->multiDia();
    ASSERT_EQ(multi.GetAnzahlDias(), 1);
    ASSERT_EQ(multi.GetDia(0)->Kennung(), diagrams::kind::kYt);
    auto* yt = dynamic_cast<diagrams::ui::TDiag*>(multi.GetDia(0));
    ASSERT_NE(yt, nullptr);
    ASSERT_EQ(yt->GetLineCount(), 3);
    EXPECT_TRUE(yt->isVisible());
    // Nothing changed yet: the start into the day's part files has nothing to ask about.
    EXPECT_FALSE(docs.NeedToSave());

    window->runCommand("Messungstarten");
    ASSERT_TRUE(measurement.measuring());
    // An alarm (the first logger's first channel above its limit) and a pre-alarm (the eight-channel
    // logger's channel above its pre-limit) within the first cycles.
    events::tEventFile* store = events::eventFile();
    ASSERT_NE(store, nullptr);
    auto limitEvents = [store](bool pre) {
        int n = 0;
        for (std::int32_t row = 1; row <= store->GetCount(); ++row)
            if (const events::EventRecord* r = store->getNamedItem(row, events::kLimitViolation);
                r && r->isPreAlarm() == pre)
                ++n;
        return n;
    };
    EXPECT_TRUE(testsupport::pumpUntil([&] { return limitEvents(false) > 0 && limitEvents(true) > 0; }, 120000))
        << limitEvents(false) << " alarms, " << limitEvents(true) << " pre-alarms";
    const QString exportFile = mainwindow::ui::programOnlineExport()->lastExportFile();
    // The diagram draws each line in its colour inside the plot.
    const QImage picture = yt->renderImage();
    dialogs_test::saveScreenshot(window.get(), QStringLiteral("demo_main_window"));
    for (const diagrams::TDLine* line : yt->GettDLineList()) {
        const QColor colour = foundation::util::fromColorRef(static_cast<std::uint32_t>(line->display().Farbe));
        int pixels = 0;
        const QRect plot = yt->plotRect();
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                pixels += picture.pixelColor(x, y) == colour;
        EXPECT_GT(pixels, 3) << line->getKanalNumber() << " " << colour.name().toStdString();
    }
    window->runCommand("Messungbeenden1");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !measurement.measuring(); }, 30000));

    // The part of today became the document; its export file is beside it in the export folder.
    EXPECT_EQ(QFileInfo(exportFile).completeBaseName(), QFileInfo(docs.name()).completeBaseName());
    EXPECT_EQ(QFileInfo(exportFile).absolutePath(), QDir(folder() + "Export").absolutePath());
    EXPECT_TRUE(QFileInfo(docs.name()).isFile());
    // The head once (three rows of line texts: device and channel, sensor, unit), then per cycle the
    // date and time and one value per active line.
    const QList<QByteArray> rows = readFile(exportFile).trimmed().split('\n');
    ASSERT_GE(rows.size(), 6);
    const qsizetype fields = rows[0].count(';');
    EXPECT_GT(fields, 0);
    for (int r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].count(';'), fields) << r;
        EXPECT_EQ(rows[r].startsWith(';'), r < 3) << r;
    }
}

// The running demo's cycles (the telegrams on the cycle thread, every line's after-cycle checks and
// alarms, the part file's save and its export after every cycle) read no settings file: the settings
// are read once and again when they change. The saves leave the restart record alone, as its
// content stays the same.
TEST_F(MeasuringEndToEnd, ItsCyclesReadNoSettingsFileAndLeaveAnUnchangedRestartRecordAlone) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    foundation::settings::INIsetSave({1, true, true});  // a save after every cycle
    foundation::settings::INIgetSave();
    mainwindow::TMeasurement& measurement = *mainwindow::ui::programMeasurement();
    const auto cycles = [] {
        std::int32_t n = 0;
        for (const auto& line : measuring::list::MultiLine().snapshot())
            n = std::max(n, line->getAnzahl());
        return n;
    };
    const auto waitForCycles = [&](int more) {
        const std::int32_t until = cycles() + more;
        return testsupport::pumpUntil([&] { return cycles() >= until; }, 60000);
    };
    window->runCommand("Messungstarten");
    ASSERT_TRUE(measurement.measuring());
    ASSERT_TRUE(waitForCycles(2));
    // The files as a run finds them long after they were written: a file changed within the last
    // seconds is read again at every use, as a second change within one tick of the file system's
    // clock would not show. Aged again until a whole cycle leaves them alone (the first saves still
    // write the settings once).
    const auto age = [&] {
        for (QDirIterator it(folder(), {"*.ini", "*.INI"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
                return false;
        }
        return true;
    };
    const auto aged = [&] {
        for (QDirIterator it(folder(), {"*.ini", "*.INI"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            if (QFileInfo(it.next()).lastModified() > QDateTime::currentDateTime().addSecs(-30))
                return false;
        return true;
    };
    for (int tries = 0; tries < 5 && !aged(); ++tries) {
        ASSERT_TRUE(age());
        ASSERT_TRUE(waitForCycles(1));
    }
    ASSERT_TRUE(aged());

    std::mutex seenLock;
    QStringList reads;
    QStringList syncs;
    const auto previousReads = foundation::settings::setIniReadObserver([&](const QString& path) {
        std::lock_guard guard(seenLock);
        reads << path;
    });
    const auto previousSyncs = foundation::util::setSyncObserver([&](foundation::util::SyncKind, const QString& path) {
        std::lock_guard guard(seenLock);
        syncs << path;
    });
    const bool ran = waitForCycles(3);
    foundation::settings::setIniReadObserver(previousReads);
    foundation::util::setSyncObserver(previousSyncs);
    ASSERT_TRUE(ran);
    window->runCommand("Messungbeenden1");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !measurement.measuring(); }, 30000));

    EXPECT_EQ(reads, QStringList()) << reads.join(' ').toStdString();
    // The part file was saved in those cycles; the restart record was not written.
    EXPECT_GT(syncs.filter(".VRG", Qt::CaseInsensitive).size(), 0) << syncs.join(' ').toStdString();
    EXPECT_EQ(syncs.filter("FM4run", Qt::CaseInsensitive), QStringList()) << syncs.join(' ').toStdString();
}

}  // namespace
