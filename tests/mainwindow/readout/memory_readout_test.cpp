// Reading the loggers' memories into the lines and clearing them, on the program's objects against the
// simulated logger network on a socat pseudo-terminal: two loggers whose channel 1 holds two samples.

#include "mainwindow/readout/memory_readout.h"

#include "mainwindow/demo_simulator.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/whole_file.h"
#include "ixonsim/frame_log.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "measuring/line/value_record.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/readout_hooks.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "reports/exports/export_file_collection.h"
#include "reports/exports/export_lines.h"
#include "mainwindow/recording_export_collection.h"
#include "sim_process_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <map>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

namespace msg = foundation::main_messages;
namespace ft = foundation::time;
using foundation::settings::ReadIniBoolean;
using foundation::settings::WriteIniBoolean;
using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

// One segment of a channel memory: header at 12:00:00 on 5 March 2024, 10 s apart, the words, end.
QString readoutMemoryHex(std::initializer_list<std::uint16_t> words) {
    QByteArray b;
    const auto word = [&b](std::uint16_t w) {
        b += char(w & 0xFF);
        b += char(w >> 8);
    };
    word(0xFFFF);
    b += "20240305";
    b += "12000000";
    const std::int32_t interval = 10000;
    b += QByteArray(reinterpret_cast<const char*>(&interval), 4) + QByteArray(10, '\0');
    for (std::uint16_t w : words)
        word(w);
    word(0xFFFD);
    return QString::fromLatin1(b.toHex());
}

// Words spanning the display range -50 .. 150: 0 is -50, 16380 is 0, 32760 is 50, 65520 is 150.
QByteArray readoutNetwork() {
    const auto device = [](int canId, const QString& memory) {
        return QStringLiteral(R"({"canId": %1, "type": 1, "channels": [{"channel": 1, "loggingMode": 1,
            "storageMode": 1, "value": 30000, "memory": "%2"}]})")
            .arg(canId)
            .arg(memory);
    };
    return (QStringLiteral(R"({"devices": [)") + device(1, readoutMemoryHex({32760, 65520})) + ", " +
            device(2, readoutMemoryHex({0, 16380})) + "]}")
        .toUtf8();
}

// The program's text export collection over the program's lines, without its windows.
class FileExportCollection final : public ExportCollection {
public:
    FileExportCollection()
        : collection_(reports::exports::exportLinesOf(measuring::list::MultiLine(),
                                                      logger::tables::SystemTables()),
                      {}) {}
    void prepareOnline() override { collection_.Prepare(true); }
    void exportOnline(const QString& partFile) override { collection_.OnlineRun(partFile); }
    void prepareOffline() override { collection_.Prepare(false); }
    void exportOffline() override { collection_.Run(); }

private:
    reports::exports::TExpFileCollection collection_;
};

class RecordingReadoutHost final : public ReadoutHost {
public:
    void warning(const QString& text) override { warnings << text; }
    QStringList warnings;
};

class MemoryReadout : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        platform::setTickClock(&shortTicks);
        logger::protocol::LoadDectSettings();
        mainServices() = MainServices{};
        objects = std::make_unique<ProgramObjects>(QStringList{});
        platform::setMainMessageTarget(target.handle());
        documents = std::make_unique<TDocuments>(documentHost);
        documents->ZustandNeu();

        simtest::DemoSimulator network =
            simtest::startDemoSimulator(folder(), readoutNetwork(), 10, {"--turnaround-ms", "1"});
        ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
        sim = std::move(network.sim);

        readout = std::make_unique<TMemoryReadout>(host, *documents, target);
        readout->peers().schedulerLog = [this](const QString& text) { log << text; };
        readout->SetDoLockOrUnLock([this](bool locked) { locks.push_back(locked); });
        documents->setName(document);
        savedHooks = measuring::list::readOutHooks();
    }
    void TearDown() override {
        measuring::list::readOutHooks() = savedHooks;
        readout.reset();
        memoryReadActive = false;
        autoReadBusy = false;
        sim.reset();
        documents.reset();
        objects.reset();
        platform::setMainMessageTarget(0);
        mainServices() = MainServices{};
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // The samples of a logger's line as (time, value) pairs.
    static std::vector<std::pair<std::int32_t, double>> samplesOf(int canId) {
        std::vector<std::pair<std::int32_t, double>> out;
        const measuring::line::TDLine* line =
            measuring::list::MultiLine().FindALineByDeviceAndChannel(canId, 1);
        if (!line)
            return out;
        for (int i = 1; i <= line->getAnzahl(); ++i)
            out.emplace_back(line->getDatenTime(i), std::round(line->getDatenWert(i) * 100) / 100);
        return out;
    }
    static std::vector<std::pair<std::int32_t, double>> expected(double first, double second) {
        const std::int32_t noon = ft::rlm().MAkeLongFromString(QStringLiteral("05.03.2024 12:00:00"));
        return {{noon, first}, {noon + 10, second}};
    }
    std::size_t sent(const char* kind, std::optional<int> canId = std::nullopt) const {
        std::size_t n = 0;
        for (const ixonsim::LogEntry& e : ixonsim::framesOf(sim->log(), true, QString::fromLatin1(kind)))
            n += !canId || e.canId == canId;
        return n;
    }
    // Runs a hook of the engine's channel read before (or after) each read.
    void aroundEachChannelRead(std::function<void()> before, std::function<void()> after = {}) {
        const auto read = measuring::list::readOutHooks().readChannel;
        measuring::list::readOutHooks().readChannel = [=](std::int32_t canId, std::int16_t channel,
                                                          std::int32_t from) {
            if (before)
                before();
            read(canId, channel, from);
            if (after)
                after();
        };
    }
    QString exportFile() const { return folder() + "Export/r.TXT"; }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    std::unique_ptr<ProgramObjects> objects;
    platform::MessageTarget target;
    DocumentHost documentHost;
    std::unique_ptr<TDocuments> documents;
    RecordingReadoutHost host;
    std::unique_ptr<SimulatorProcess> sim;
    std::unique_ptr<TMemoryReadout> readout;
    measuring::list::ReadOutHooks savedHooks;
    const QString document = folder() + "r.VRG";
    QStringList log;
    std::vector<bool> locks;
};

TEST_F(MemoryReadout, AScheduledReadFillsTheLinesExportsThemAndSavesTheDocument) {
    WriteIniBoolean("AUTOSP", "ASCII", true);
    WriteIniBoolean("AUTOSP", "SYNCTIME", true);
    target.send(msg::kAutoReadOutDue);

    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_EQ(samplesOf(2), expected(-50, 0));
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(log, QStringList{"    -> Demo"});
    EXPECT_TRUE(QFileInfo(document).isFile());
    // The clocks were set once although the throttle would have let nothing through.
    EXPECT_EQ(sent("&T"), 1u);
    // The standard export: the value list's text form, one row per time after its head.
    QFile exported(exportFile());
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    const QList<QByteArray> rows = bytes.split('\n');
    EXPECT_TRUE(rows.size() > 12 && rows[12].contains("12:00:00")) << rows.size();
    // The online export goes on in this file: its last row is whole, so a start keeps it.
    EXPECT_TRUE(bytes.endsWith("\r\n")) << bytes.right(40).toStdString();
    EXPECT_EQ(foundation::util::cutTornEnd(exportFile()), 0);
    // Everything is as before: connections closed, no measuring, nobody busy.
    EXPECT_FALSE(logger::protocol::Trans().getOpen());
    EXPECT_FALSE(foundation::app::GlobalNotify()->MessungLaeuft());
    EXPECT_FALSE(readout->readoutBusy() || autoReadBusy || memoryReadActive);
}

// A read by hand from a time after every stored sample brings nothing, and says so instead of ending
// without a word; from the memories' start it brings their samples and says nothing more.
TEST_F(MemoryReadout, AReadByHandThatFindsNothingNewSaysSo) {
    const std::int32_t noon = ft::rlm().MAkeLongFromString(QStringLiteral("05.03.2024 12:00:00"));
    std::int32_t from = noon + 3600;
    readout->peers().askStartTime = [&from](std::int32_t) { return std::optional<std::int32_t>(from); };
    readout->SpeicherauslesenClick();
    EXPECT_TRUE(samplesOf(1).empty());
    ASSERT_EQ(host.warnings.size(), 1) << host.warnings.join('|').toStdString();
    EXPECT_EQ(host.warnings.front(), foundation::text::GetText(0, QStringLiteral("StResReadoutNothingNew")));
    EXPECT_TRUE(host.warnings.front().contains(QStringLiteral("keine neuen Messdaten")));

    host.warnings.clear();
    from = noon;
    readout->SpeicherauslesenClick();
    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_TRUE(host.warnings.isEmpty()) << host.warnings.join('|').toStdString();
}

TEST_F(MemoryReadout, WhenAskedTheRawMemoriesGoBesideTheDocument) {
    WriteIniBoolean("SPStreams", "Create", true);
    ASSERT_TRUE(QDir(folder()).mkdir("Daten"));
    documents->setName(folder() + "Daten/d.VRG");
    target.send(msg::kAutoReadOutDue);
    for (const char* file : {"Raw_1_1.mem", "Raw_2_1.mem", "sp_1_1.mem", "sp_2_1.mem"})
        EXPECT_TRUE(QFileInfo(folder() + "Daten/" + file).isFile()) << file;
    EXPECT_FALSE(QFileInfo::exists(folder() + "sp_1_1.mem"));
    // Switched off again for reads outside the read-out.
    EXPECT_FALSE(logger::protocol::Trans().getCreateMemFiles());
    EXPECT_TRUE(logger::protocol::Trans().getMemFilePath().isEmpty());
}

TEST_F(MemoryReadout, AScheduledReadWhileAReadByHandRunsIsIgnored) {
    std::vector<std::int32_t> presets;
    readout->peers().askStartTime = [&](std::int32_t latest) -> std::optional<std::int32_t> {
        presets.push_back(latest);
        return ft::kInvalidTime;
    };
    std::weak_ptr<void> status;
    readout->peers().showReadingStatus = [&status] {
        auto window = std::make_shared<int>(0);
        status = window;
        return std::shared_ptr<void>(window);
    };
    bool activeWhileReading = false;
    bool statusWhileReading = false;
    aroundEachChannelRead([&] {
        activeWhileReading = memoryReadActive;
        statusWhileReading = !status.expired();
        target.send(msg::kAutoReadOutDue);  // the scheduler's time comes while the engine waits
    });
    readout->SpeicherauslesenClick();

    EXPECT_EQ(presets, std::vector<std::int32_t>{ft::kInvalidTime});
    EXPECT_TRUE(activeWhileReading);
    EXPECT_TRUE(statusWhileReading);  // the status window is shown while the network is read
    EXPECT_TRUE(status.expired());    // and freed with the read-out
    EXPECT_FALSE(memoryReadActive);
    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_EQ(samplesOf(2), expected(-50, 0));
    EXPECT_EQ(sent("?T"), 2u);
    EXPECT_TRUE(locks.empty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(document));
    EXPECT_FALSE(logger::protocol::Trans().getOpen());
}

// A scheduled read that cannot reach a network stops there: what was read stays, the log says why,
// the document is saved when the read brought samples (a read of nothing saves nothing) and the
// scheduler's lock is released. The second table's network is a
// simulator of its own on TCP; it goes away, and its line is closed, while the first table is read.
TEST_F(MemoryReadout, AnUnreachableNetworkEndsTheScheduledRead) {
    struct Case {
        const char* name;
        bool serialLinkThere;
        QStringList logStart;
        std::vector<std::pair<std::int32_t, double>> first;
    };
    const Case cases[] = {
        {"second table gone", true, {"    -> Demo"}, expected(50, 150)},
        {"no connection at all", false, {}, {}},
    };
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t secondHandle = tables.GetHandle(tables.Add(QStringLiteral("Zweiter")));
    const auto second = tables.getIxonArray(secondHandle);
    second->SetUseTCPIPEntry(true);
    std::unique_ptr<SimulatorProcess> secondSim;
    int reads = 0;
    aroundEachChannelRead({}, [&] {
        if (++reads != 2 || !secondSim)
            return;
        // The network goes away and its line with it. A server that merely drops the connection
        // leaves the line open (the next send reopens it), so the line is closed here.
        secondSim.reset();
        logger::protocol::Trans().SetSingleOpen(second->connectionHandle(), false);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secondSim = std::make_unique<SimulatorProcess>(
            Route::Tcp, ixonsim::testing::SimulatorSetup{R"({"devices": []})", {}, {"--turnaround-ms", "1"}});
        ASSERT_TRUE(secondSim->ok()) << secondSim->error().toStdString();
        second->SetIpEntry("127.0.0.1," + QString::number(secondSim->port()));
        measuring::list::MultiLine().deleteAllDaten();
        QFile::remove(document);
        log.clear();
        locks.clear();
        reads = 0;
        if (!c.serialLinkThere)
            foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "no-such-tty");
        target.send(msg::kAutoReadOutDue);

        // The connection manager's last error follows the arrow.
        const QString error = logger::protocol::Trans().connectionManager().lastErrorText();
        EXPECT_EQ(log, c.logStart + QStringList{"    -> " + error});
        EXPECT_TRUE(c.serialLinkThere || !error.isEmpty());
        EXPECT_EQ(samplesOf(1), c.first);
        EXPECT_EQ(QFileInfo(document).isFile(), !c.first.empty());
        EXPECT_EQ(locks, (std::vector<bool>{true, false}));
        EXPECT_FALSE(logger::protocol::Trans().getOpen());
    }
}

TEST_F(MemoryReadout, CancellingEndsTheReadAndSkipsTheTextExport) {
    WriteIniBoolean("AUTOSP", "ASCII", true);
    // The button is pressed while the second logger's memory comes: that one is dropped.
    int reads = 0;
    aroundEachChannelRead({}, [&reads] {
        if (++reads == 2)
            logger::protocol::Trans().cancelReadout();
    });
    target.send(msg::kAutoReadOutDue);

    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_TRUE(samplesOf(2).empty());
    EXPECT_EQ(log,
              (QStringList{"    -> Demo", "    -> " + foundation::text::GetText(
                                                          2011, QStringLiteral("StResReadingCanceled"))}));
    EXPECT_FALSE(QFileInfo::exists(exportFile()));
    EXPECT_TRUE(QFileInfo(document).isFile());
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));

    // The next read is not cancelled by the last one's button.
    measuring::list::readOutHooks() = savedHooks;
    log.clear();
    target.send(msg::kAutoReadOutDue);
    EXPECT_EQ(samplesOf(2), expected(-50, 0));
    EXPECT_TRUE(QFileInfo(exportFile()).isFile());
}

// The scheduler starts only with a named document; it resets the export marks once when asked and has
// the extended export, when chosen, write after every scheduled read until it stops.
TEST_F(MemoryReadout, TheSchedulerNeedsANameAndDrivesTheChosenExport) {
    QStringList calls;
    extendedExport().setFactory([&calls] { return std::make_unique<RecordingExportCollection>(calls); });
    const auto unplug = qScopeGuard([] { extendedExport().setFactory({}); });
    WriteIniBoolean("EXTEXPORT", "RESETFLAGS", true);
    foundation::settings::WriteIniInteger("EXTEXPORT", "EXTENDED", 1);
    WriteIniBoolean("AUTOSP", "ASCII", true);
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    lines.SetLastExportTime(1000);

    documents->setName(QString());
    EXPECT_FALSE(readout->startScheduler());
    EXPECT_EQ(host.warnings, QStringList{foundation::text::GetText(2099, "StResKonfigNoNameSP")});
    EXPECT_FALSE(memoryReadActive);
    EXPECT_TRUE(calls.isEmpty());

    documents->setName(document);
    ASSERT_TRUE(readout->startScheduler());
    EXPECT_TRUE(memoryReadActive);
    EXPECT_EQ(lines.GetLastExportedTime(), ft::kInvalidTime);
    EXPECT_FALSE(ReadIniBoolean("EXTEXPORT", "RESETFLAGS", true));
    target.send(msg::kAutoReadOutDue);
    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_FALSE(QFileInfo::exists(exportFile()));  // the extended export instead of the standard one
    logger::protocol::setCurrentDialNumber("0711");
    readout->AutoStopped();
    EXPECT_EQ(calls, (QStringList{"prepare offline", "offline", "freed"}));
    EXPECT_FALSE(memoryReadActive);
    EXPECT_TRUE(logger::protocol::CurrentDialNumber().isEmpty());
}

// The extended export after a scheduled read covers the samples that came since the last export. A
// read that finds nothing new writes no file, also where nothing was exported since the lines were
// filled (as after measuring online): the rows the lines hold are no news of that read.
TEST_F(MemoryReadout, AScheduledReadThatFindsNothingNewExportsNothing) {
    extendedExport().setFactory([] { return std::make_unique<FileExportCollection>(); });
    const auto unplug = qScopeGuard([] { extendedExport().setFactory({}); });
    foundation::settings::WriteIniInteger("EXTEXPORT", "EXTENDED", 1);
    WriteIniBoolean("AUTOSP", "ASCII", true);
    const QDir exports(folder() + "Export");
    const auto exported = [&exports] { return exports.entryList(QDir::Files); };
    ASSERT_TRUE(readout->startScheduler());
    const auto stop = qScopeGuard([this] { readout->AutoStopped(); });

    target.send(msg::kAutoReadOutDue);
    ASSERT_EQ(samplesOf(1), expected(50, 150));
    const QStringList first = exported();
    ASSERT_EQ(first.size(), 1) << first.join('|').toStdString();  // the read's samples were exported
    ASSERT_TRUE(QFile::remove(exports.filePath(first.front())));

    measuring::list::MultiLine().ResetExportFlags();
    log.clear();
    target.send(msg::kAutoReadOutDue);
    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_TRUE(log.join('|').contains(QStringLiteral("keine neuen Messdaten")))
        << log.join('|').toStdString();
    EXPECT_TRUE(exported().isEmpty()) << exported().join('|').toStdString();
}

// A scheduled read that brings nothing new saves nothing: the document, its backup (which keeps the
// version before the last real change) and its event file stay byte for byte, and the document is not
// marked changed either (a save question would then rewrite it).
TEST_F(MemoryReadout, AScheduledReadThatBringsNothingLeavesTheDocumentAndItsBackup) {
    WriteIniBoolean("SYSTEM", "bakfile", true);
    const QString backup = folder() + "r.BAK";
    const QString eventFile = folder() + "r.EVT";
    events::eventFile()->Add(events::test::action(100));
    target.send(msg::kAutoReadOutDue);
    ASSERT_EQ(samplesOf(1), expected(50, 150));
    // A change after the read: the backup holds the version the read saved, the document a later one.
    measuring::line::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
    ASSERT_NE(line, nullptr);
    measuring::line::TWertRecord later;
    measuring::line::BelegeWertRecord(later, expected(0, 0).back().first + 10, 0, 7.0);
    line->AddDatenNoAction(line->getAnzahl() + 1, later);
    ASSERT_TRUE(documents->SpeichereDatei());
    ASSERT_FALSE(documents->NeedToSave());
    const auto files = [&] {
        std::map<QString, QByteArray> bytes;
        for (const QString& f : {document, backup, eventFile})
            bytes[QFileInfo(f).fileName()] = QFileInfo::exists(f) ? readFile(f) : QByteArray("(none)");
        return bytes;
    };
    const auto before = files();
    ASSERT_NE(before.at("r.BAK"), QByteArray("(none)"));
    ASSERT_NE(before.at("r.BAK"), before.at("r.VRG"));
    ASSERT_GT(before.at("r.EVT").size(), 893);

    log.clear();
    target.send(msg::kAutoReadOutDue);
    ASSERT_TRUE(log.join('|').contains(QStringLiteral("keine neuen Messdaten"))) << log.join('|').toStdString();
    const auto after = files();
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.at(name) == bytes) << name.toStdString() << " changed";
    EXPECT_FALSE(documents->NeedToSave())
        << "set-up " << logger::setup::MeasurementSetup().NeedToSave() << ", lines "
        << measuring::list::MultiLine().NeedToSave() << ", system tables "
        << logger::tables::SystemTables().GetNTS() << ", events " << events::eventFile()->NeedToSave();
}

// A scheduled read reads into its own document only: while the schedule runs, a part chosen from the
// recent files is not opened (nor is anything by "Öffnen" or "Neu"), so the next read adds its samples to
// the schedule's document and the part stays byte for byte.
TEST_F(MemoryReadout, AScheduledReadNeverWritesIntoADocumentChosenFromTheRecentFiles) {
    // A part of the same network saved before its memories were read: the set-up, no samples.
    const QString part = folder() + "26_12_18.VRG";
    documents->setName(part);
    ASSERT_TRUE(documents->SpeichereDatei());
    const QByteArray partBytes = readFile(part);
    ASSERT_FALSE(partBytes.isEmpty());
    documents->setName(document);
    documents->addToHistory(part);

    ASSERT_TRUE(readout->startScheduler());
    const auto stop = qScopeGuard([this] { readout->AutoStopped(); });
    documents->DateiHistoryClick(part);
    documents->OeffnenClick();  // would ask for a file: the host of this test has none to give
    documents->NeuClick();
    EXPECT_EQ(documents->name().toStdString(), document.toStdString());
    target.send(msg::kAutoReadOutDue);

    EXPECT_EQ(samplesOf(1), expected(50, 150));
    EXPECT_TRUE(readFile(part) == partBytes) << "the part chosen from the recent files was written";
    EXPECT_TRUE(QFileInfo(document).isFile()) << "the read saved its own document";
    EXPECT_EQ(documents->name().toStdString(), document.toStdString());
}

TEST_F(MemoryReadout, ClearingDeletesTheMemoryOfEveryDeviceAndClosesAgain) {
    target.send(msg::kClearLoggerMemories);
    EXPECT_EQ(sent("%1", 1), 1u);
    EXPECT_EQ(sent("%1", 2), 1u);
    EXPECT_FALSE(logger::protocol::Trans().getOpen());
}

}  // namespace
}  // namespace mainwindow
