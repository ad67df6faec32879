// The online list of the system tables and the network-wide operations, against the simulated logger
// network reached the real way: the program's serial connection on a pseudo-terminal (socat) and,
// for a network of its own, the simulator's TCP port. Short ticks (20 ms), so the pauses of the check
// cost little.

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/sim_process_support.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/support/locale_scope.h"
#include "logger/support/recording_events.h"
#include "logger/support/recording_line_list.h"
#include "logger/tables/network_services.h"
#include "logger/tables/online_services.h"
#include "logger/tables/online_wiring.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "support/tcp_rig.h"
#include "support/test_paths_qt.h"

#include <QScopeGuard>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

using foundation::settings::WriteIniBoolean;
using foundation::settings::WriteIniString;
using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

// The shared transfer window as the check uses it: every call recorded.
class RecordingWindow : public SharedTransferWindow {
public:
    // Each override appends one entry to calls, so a test can compare the whole order of window
    // calls with a single list. Only the caption and the shown line carry their text; the other
    // entries are fixed words.
    void open() override { calls << "open"; }
    void setCaption(const QString& caption) override { calls << "caption " + caption; }
    void showCentered(const QString& text) override {
        calls << "show " + text;
        // The hook runs inside the call, after the line was recorded and before control returns to
        // the check. An empty std::function throws when called, so tests that set no hook need
        // this condition.
        if (onShow)
            onShow();
    }
    void backUpAndClear() override { calls << "backup"; }
    void restore() override { calls << "restore"; }
    void hide() override { calls << "hide"; }
    void destroy() override { calls << "destroy"; }
    void prepareCancelReadout() override { calls << "arm"; }
    void endPrepareCancelReadout() override { calls << "disarm"; }
    QStringList calls;
    // What the user does while the window shows a line.
    std::function<void()> onShow;
};

// The QByteArray constructor copies the bytes, so the result stays valid after the image is gone.
// The same bytes serve as the simulator's image file and as the measure in comparisons.
QByteArray bytesOf(const images::TIxon200& image) {
    const auto data = image.getEEPromData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

// A two-channel logger image as stored and as the device may hold it.
std::unique_ptr<images::TIxon200> loggerImage(std::uint16_t id) {
    // The stored table and the simulated device both get their image from here, so with the same
    // id they start out equal and a test changes one side to make a difference. The display
    // maximum of 100.0 on channel 1 decides how raw limits read in the error lines.
    auto image = images::createImageForTypeCode(1);
    image->Setkennung(id);
    image->SetIxonTyp(1);
    image->getKanal(1)->setDarstellungsgroesse_max(100.0f);
    return image;
}

class OnlineList : public ProgramDirTest {
protected:
    // The engine gets its manager before installOnlineList ties it to the tables and the
    // actuators. The service structures are global and hold plain pointers into this fixture, so
    // TearDown has to empty them again.
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        protocol::LoadDectSettings();
        platform::setTickClock(&shortTicks);
        // The record of the last clock setting outlives a test. Left as it was, it could hold back
        // the first clock pass of the next test.
        protocol::TLastTimeSet::LastTimeSet().resetForTesting();
        manager = std::make_unique<connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<protocol::TTransfer>();
        engine->useConnectionManager(manager.get());
        // Only the engine is given here; the test that sends through an actuator sets the
        // actuators pointer itself.
        networkServices() = {nullptr, nullptr, engine.get()};
        onlineServices() = {&window, {}, {}};
        installOnlineList(*engine, tables, aZentralAktor());
    }
    // Takes down in the order of use: the engine closes while the manager and the tables still
    // exist, the globals are emptied before their targets go, and the engine goes before the
    // manager it points to. The tick clock is given back last, because shortTicks dies with the
    // fixture.
    void TearDown() override {
        engine->SetOpen(false);
        aZentralAktor().setViewHooks({});
        aZentralAktor().clearForTesting();
        onlineServices() = {};
        networkServices() = {};
        engine.reset();
        manager.reset();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // A simulated network whose device 1 holds image (the stored one unless given), device 291 an
    // eight-channel logger of zeros.
    std::unique_ptr<SimulatorProcess> simulate(const images::TIxon200& device1, const QByteArray& faults = {},
                                               Route route = Route::SocatPty) {
        // The network description names the image by its path, so the bytes must be in the folder
        // before the simulator starts. A further call writes the same file again; the test with
        // two simulators passes equal images.
        const QString file = folder() + "device1.img";
        writeFile(file, bytesOf(device1));
        const QByteArray network = R"({"devices": [{"canId": 1, "type": 1, "image": ")" + file.toUtf8() +
                                   R"("}, {"canId": 291, "type": 10}]})";
        auto sim = std::make_unique<SimulatorProcess>(
            route, ixonsim::testing::SimulatorSetup{network, faults, {"--turnaround-ms", "1"}});
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // reported here and the simulator is returned all the same.
        EXPECT_TRUE(sim->ok()) << sim->error().toStdString();
        return sim;
    }
    // One table "Netz" on the standard connection with devices 1 and 291 as stored.
    std::shared_ptr<tIxonArray> storedNetwork(const QString& name = "Netz") {
        // Add gives an index, while the other calls want the handle. Each device is added before
        // its image is stored, because storing an image for an unknown identifier changes nothing
        // in a tIxonArray.
        const int index = tables.Add(name);
        const std::int32_t h = tables.GetHandle(index);
        tables.addCanID(h, 1, 1);
        tables.SetEEPromData(1, *loggerImage(1));
        tables.addCanID(h, 291, 10);
        // This image stays as the factory made it, to match the simulator's device 291, which
        // holds zeros. An id or type byte set here would make the two differ, and the check would
        // then read the image.
        auto eight = images::createImageForTypeCode(10);
        tables.SetEEPromData(291, *eight);
        return tables.getIxonArray(h);
    }
    // The port must be in the settings before SetOpen, which connects with it. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test still runs on after the failure is
    // reported.
    void open(const SimulatorProcess& sim) {
        WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
        engine->SetOpen(true);
        ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    }
    // Counts over the simulator's whole log, so a second look in the same test includes the frames
    // of the first: one clock frame after the first pass is still one if the second pass sends
    // nothing.
    static std::size_t sent(const SimulatorProcess& sim, const char* kind) {
        return ixonsim::framesOf(sim.log(), true, kind).size();
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    rig::ConnectionCounter resetStandIn;
    std::unique_ptr<connect::TConnectionManager> manager;
    std::unique_ptr<protocol::TTransfer> engine;
    TSystemtabelle tables;
    RecordingWindow window;
    // Error lines contain formatted numbers such as 50.00; the C locale keeps the decimal point
    // whatever the machine is set to.
    const testing::LocaleScope locale{QLocale::c()};
};

// The order is read inside the connection hook, because the online list exists only between the
// creating and the removing hook. No modem is needed: the empty dial number ends the opening
// before anything is dialled.
TEST_F(OnlineList, WithTheModemNetworksWithoutANumberComeFirstAndOwnConnectionsLast) {
    WriteIniBoolean("COMSETTINGS", "Modem", true);
    WriteIniString("CURRENTMODEM", "MODEM", "Hayes");
    WriteIniString("COMSETTINGS", "Com", folder() + "no-modem");
    struct Table {
        const char* name;
        const char* phone;
        bool tcp;
    };
    // The tables are added as A, B, C, D, so a list in the order of adding would fail. All four
    // get an address but only C has TCP/IP switched on, so the flag decides and not the address.
    for (const Table& t :
         {Table{"A", "0711", false}, Table{"B", "", false}, Table{"C", "", true}, Table{"D", "", false}}) {
        const auto network = tables.getIxonArray(tables.GetHandle(tables.Add(t.name)));
        network->SetPhoneEntry(t.phone);
        network->SetUseTCPIPEntry(t.tcp);
        network->SetIpEntry("127.0.0.1,1");
    }
    QStringList order;
    bool needsNumber = false;
    protocol::TTransfer::OpenHooks hooks;
    hooks.createNetworkConnections = [&] {
        tables.GenerateNecessaryConnections();
        for (int i = 0; i < tables.OnlineTabCount(); ++i)
            order << tables.SysName(i);
        // An index on either side of the list must be refused and must leave the caller's name as
        // it was; the preset text would show a change.
        QString name = "untouched";
        EXPECT_FALSE(tables.MapInView(-1, name, true));
        EXPECT_FALSE(tables.MapInView(tables.OnlineTabCount(), name, true));
        EXPECT_EQ(name, "untouched");
        EXPECT_TRUE(tables.MehrAlsEineTabelleBrauchteinModem());
    };
    hooks.removeNetworkConnections = [&] { tables.RemoveNecessaryConnections(); };
    hooks.needsDialNumber = [&] { return needsNumber = tables.MindestensEineTabelleBrauchteineNummer(); };
    hooks.chooseDialNumber = [] { return QString(); };  // nothing chosen: the engine stays closed
    engine->setOpenHooks(hooks);
    engine->SetOpen(true);

    // The size is asserted first, since the iterators and mid below rely on four entries. B and D
    // are compared as a set because their order between themselves is left open; A with its number
    // and C with its own connection have fixed places.
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(QSet<QString>(order.begin(), order.begin() + 2), (QSet<QString>{"B", "D"}));
    EXPECT_EQ(order.mid(2), (QStringList{"A", "C"}));
    EXPECT_TRUE(needsNumber);
    EXPECT_FALSE(engine->getOpen());
    EXPECT_EQ(tables.OnlineTabCount(), 0);  // released with the connections
    EXPECT_EQ(manager->GetConnectionCount(), 0);
}

// Both devices answer the CRC query with the value of the stored image, so two ?C frames are
// enough and no ?E follows. After a check without differences the window is restored but not
// hidden.
TEST_F(OnlineList, ACheckOfUnchangedDevicesReadsNoImage) {
    auto network = storedNetwork();
    const auto sim = simulate(*loggerImage(1));
    open(*sim);
    EXPECT_EQ(tables.OnlineTabCount(), 1);
    EXPECT_EQ(tables.SysName(0), "Netz");
    QString name;
    // Both sides are shared pointers, so this compares identity: mapping gives the table's own
    // array and not a copy.
    EXPECT_EQ(tables.MapInView(0, name, true), network);
    EXPECT_EQ(name, "Netz");

    QStringList errors;
    EXPECT_TRUE(tables.IsAllSameCRC(*network, errors, false));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(sent(*sim, "?C"), 2u);
    EXPECT_EQ(sent(*sim, "?E"), 0u);
    EXPECT_EQ(window.calls, (QStringList{"open", "backup", "caption Konfigurationsabgleich", "arm",
                                         "show Prüfe Konfiguration von Gerät ID 1",
                                         "show Prüfe Konfiguration von Gerät ID 291", "disarm", "restore"}));
}

// The cancel button ends the check where it is: the query that waits is given up, the next device is
// not asked and nothing is named as failed. Only the check's queries end on the button: afterwards a
// query waits for its answer again.
TEST_F(OnlineList, TheCancelButtonEndsTheCheckBeforeTheNextDevice) {
    auto network = storedNetwork();
    const auto sim = simulate(*loggerImage(1));
    open(*sim);
    // The cancel mark belongs to the engine and stays set until it is cleared, so the test starts
    // from a known state.
    engine->clearReadoutCancel();
    // Presses the button while the line for device 1 is on show, before the check has a result for
    // that device. The line for 291 must therefore be absent from the window's calls.
    window.onShow = [this] { engine->cancelReadout(); };
    QStringList errors;
    // A cancelled check returns false with no errors, just as some real differences do. Only
    // readoutCancelled tells the two apart.
    EXPECT_FALSE(tables.IsAllSameCRC(*network, errors, false));
    EXPECT_TRUE(engine->readoutCancelled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(window.calls, (QStringList{"open", "backup", "caption Konfigurationsabgleich", "arm",
                                         "show Prüfe Konfiguration von Gerät ID 1", "disarm", "restore",
                                         "hide"}));
    EXPECT_EQ(sent(*sim, "?E"), 0u);
    // The cancel mark was still set a few lines above, and yet this query gets its answer: the
    // mark must not reach beyond the check.
    EXPECT_TRUE(engine->DeviceIsThere(1));
}

// Each case changes the device's image or the answer to the CRC query, then states the result, the
// number of image reads and the error lines. All five need exactly one read, because a differing,
// refused or missing CRC sends the check to the image itself.
TEST_F(OnlineList, TheCheckDecidesByTheDevicesImageWhenTheCrcDiffersOrIsNotGiven) {
    struct Case {
        const char* what;
        std::function<void(images::TIxon200&)> device;
        const char* faults;
        bool same;
        std::size_t imageReads;
        QStringList errors;
    };
    // The raw limit 32760 reads as 50.00 because loggerImage sets the channel's display maximum to
    // 100.0; the stored limit 0 reads as 0.00. The case with another type code fails without any
    // error line, so an empty list does not mean that the images agree.
    const Case cases[] = {
        {"descriptive fields differ",
         [](images::TIxon200& i) {
             i.SetLfdNr(77);
             i.SetGeraetebeschreibung("Kuehlraum 1");
         },
         "",
         true,
         1,
         {}},
        {"another type code in the image", [](images::TIxon200& i) { i.SetIxonTyp(2); }, "", false, 1, {}},
        {"CRC query ignored, same image",
         [](images::TIxon200&) {},
         R"({"faults": [{"command": "?C", "canId": 1, "action": "silent"}]})",
         true,
         1,
         {}},
        {"another alarm limit",
         [](images::TIxon200& i) { i.getKanal(1)->setAlarmMax(32760); },
         "",
         false,
         1,
         {"CanID: 1", "Kanal 1: Feld Alarm Max. Erwartet 0.00. Erhalten 50.00."}},
        {"CRC query refused, another alarm limit",
         [](images::TIxon200& i) { i.getKanal(1)->setAlarmMax(32760); },
         R"({"faults": [{"command": "?C", "canId": 1, "action": "refuse"}]})",
         false,
         1,
         {"CanID: 1", "Kanal 1: Feld Alarm Max. Erwartet 0.00. Erhalten 50.00."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are shared by all cases, and an accepted check changes the stored image.
        // Starting anew keeps the number 77 of the first case out of the following ones.
        tables.Neu();
        auto network = storedNetwork();
        auto device = loggerImage(1);
        c.device(*device);
        // A new simulator for each case starts a new log, so the count of ?E frames below belongs
        // to this case alone.
        const auto sim = simulate(*device, c.faults);
        open(*sim);
        QStringList errors;
        EXPECT_EQ(tables.IsAllSameCRC(*network, errors, true), c.same);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(sent(*sim, "?E"), c.imageReads);
        if (c.same && c.imageReads == 1) {
            // The stored image took the device's descriptive fields over, the device its name.
            EXPECT_EQ(bytesOf(*tables.getEEPromData(1)), bytesOf(*device));
            if (device->getLfdNr() == 77) {
                EXPECT_EQ(tables.GetIxonName(1, false), "Kuehlraum 1");
            }
        }
        // The last argument of the check was true here, which ends it with destroy; the tests that
        // pass false see restore instead. The calls pile up over the cases, so only the last one
        // is looked at.
        EXPECT_EQ(window.calls.last(), "destroy");
        // Closes the connection before the simulator and its pseudo-terminal go at the end of the
        // round; the next case opens a new path.
        engine->SetOpen(false);
    }
}

// The absent device is named in the program's language.
TEST_F(OnlineList, AnAbsentDeviceIsNamedInTheErrors) {
    // The array is fetched before device 5 is added, yet the check sees that device, since the
    // pointer refers to the live table. The simulator knows only 1 and 291, so 5 stays without an
    // answer.
    auto network = storedNetwork();
    tables.addCanID(tables.GetHandle(0), 5, 1);
    tables.SetEEPromData(5, *loggerImage(5));
    const auto sim = simulate(*loggerImage(1));
    open(*sim);
    QStringList errors;
    EXPECT_FALSE(tables.IsAllSameCRC(*network, errors, false));
    EXPECT_EQ(errors, QStringList{"CAN-ID: 5 nicht vorhanden!"});
    EXPECT_EQ(window.calls.mid(window.calls.size() - 2), (QStringList{"restore", "hide"}));

    foundation::text::CatalogueUser texts(QStringLiteral("OnlineListTest"), {});
    texts.switcher().SetFileName(testpaths::qBinary("/bin/LSWITCH.DBF"));
    ASSERT_TRUE(texts.switcher().Open());
    texts.switcher().SetCurrentLanguage(foundation::text::lEnglish);
    errors.clear();
    EXPECT_FALSE(tables.IsAllSameCRC(*network, errors, false));
    EXPECT_EQ(errors, QStringList{"CAN ID: 5 not present!"});
    // The other tests here compare German texts, so the language is put back before this one ends.
    texts.switcher().SetCurrentLanguage(foundation::text::lGerman);
}

TEST_F(OnlineList, WithoutTheFullCheckNoWindowOpensAndDifferencesGoToTheLogOnlyWhenAsked) {
    WriteIniBoolean("CONFIGCHECK", "DOCHECK", false);
    auto network = storedNetwork();
    auto device = loggerImage(1);
    // With the full check a differing number 77 is accepted and taken over, as the first case of
    // the table test shows. Here the same difference makes the check return false.
    device->SetLfdNr(77);
    const auto sim = simulate(*device);
    open(*sim);
    QStringList lines;
    foundation::util::LogDevice().Assign([&lines](const QString& line) { lines << line; });
    // Declared after lines, so the guard runs first on leaving and the log no longer holds a
    // callback into a destroyed list, even when an ASSERT ends the test early.
    const auto closeLog = qScopeGuard([] { foundation::util::LogDevice().Close(); });
    QStringList errors;
    EXPECT_FALSE(tables.IsAllSameCRC(*network, errors, false));
    EXPECT_TRUE(lines.isEmpty());

    WriteIniBoolean("SYSTEM", "CRC16Prot", true);
    EXPECT_FALSE(tables.IsAllSameCRC(*network, errors, false));
    // The flush delivers what the log still holds, so that the lines can be compared below.
    foundation::util::LogDevice().Flush();
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    // The fixed lines take the indexes 0 to 5, so fewer than six would make the access to lines[2]
    // invalid. The line on the number 77 is only searched for, as its place is not fixed.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 2),
              (QStringList{"--------------------------------------------", "CRC-Fehler bei CAN-ID: 1"}));
    EXPECT_TRUE(lines[2].startsWith("Erwartete CRC: "));
    EXPECT_EQ(lines.mid(3, 3), (QStringList{"Einlesen des aktuellen E² für den Vergleich...",
                                            "   ...erfolgreich!", "Direkter Byteweiser Vergleich:"}));
    EXPECT_TRUE(lines.contains("LfdNR unterschiedlich. Erwartet: 0 Erhalten: 77"));
}

// The fault refuses %2, the command for channel 2, while channel 1 is deleted normally. Two calls
// must therefore leave one event.
TEST_F(OnlineList, DeletingAChannelMemoryWritesOneEventOnlyWhenTheDeviceAgrees) {
    testing::RecordingEventStore store;
    const testing::UserScope user("anna");
    testing::RecordingLineList lines;
    storedNetwork();
    const auto sim = simulate(*loggerImage(1), R"({"faults": [{"command": "%2", "action": "refuse"}]})");
    open(*sim);
    const std::int32_t before = foundation::time::rlm().GMD();
    EXPECT_TRUE(tables.KanalSpeicherLoeschen(1, 1));
    EXPECT_FALSE(tables.KanalSpeicherLoeschen(1, 2));
    ASSERT_EQ(store.events.size(), 1u);
    const auto& e = store.events[0];
    // The expected record starts as zeros and is compared whole, so a stray byte anywhere fails
    // the test. Only the four time bytes come from the record itself; they are then held between
    // the clock readings before and after the deletion.
    foundation::EventRecordBytes expected{};
    std::copy_n(e.begin() + 4, 4, expected.begin() + 4);  // the time, checked below
    foundation::util::putLE<std::uint32_t>(expected, 357, 0x876D3831);
    expected[607] = 3;
    expected[608] = 9;
    expected[609] = 4;
    std::copy_n("anna", 4, expected.begin() + 610);
    EXPECT_EQ(e, expected);
    const std::int32_t time = foundation::util::getLE<std::int32_t>(std::span<const std::uint8_t>(e), 4);
    EXPECT_GE(time, before);
    EXPECT_LE(time, foundation::time::rlm().GMD());
}

// Table A uses the standard connection and B its own TCP connection. A has two devices and B none,
// yet each simulator gets one &T frame: the clock goes out once for each network and not for each
// device.
TEST_F(OnlineList, TheOnlineClockPassEndsUnderTheNormalRuleAndGivesTheConnectionBack) {
    storedNetwork("A");
    const auto sim = simulate(*loggerImage(1));
    const auto tcpSim = simulate(*loggerImage(1), {}, Route::Tcp);
    const auto second = tables.getIxonArray(tables.GetHandle(tables.Add("B")));
    second->SetUseTCPIPEntry(true);
    second->SetIpEntry("127.0.0.1," + QString::number(tcpSim->port()));
    open(*sim);
    ASSERT_EQ(tables.OnlineTabCount(), 2);
    ASSERT_EQ(tables.SysName(1), "B");
    const std::int32_t standard = manager->GetActiveConnection();

    tables.OnlineSendUhrzeit();
    EXPECT_EQ(manager->GetActiveConnection(), standard);
    EXPECT_EQ(sent(*sim, "&T"), 1u);
    EXPECT_EQ(sent(*tcpSim, "&T"), 1u);
    // The last network's setting ran under the normal rule and was kept: the next pass waits.
    tables.OnlineSendUhrzeit();
    // The sum of both logs stays at two, so the second pass sent nothing to either network.
    EXPECT_EQ(sent(*sim, "&T") + sent(*tcpSim, "&T"), 2u);
}

// A transfer window as the clock setting shows its progress in it.
class RecordingDisplay : public protocol::TransferDisplay {
public:
    // Only the texts matter to the test, so the block progress and the repainting do nothing.
    void SetMldString(const QString& text) override { texts << text; }
    void InitializeGetBlocks(int) override {}
    void ProgressgetBlocks(int) override {}
    void repaintNow() override {}
    QStringList texts;
};

// The display gets the heading twice, with a carriage return before the second line: first with a
// blank there while the setting runs, then with the name of the table and its result.
TEST_F(OnlineList, SettingTheClocksShowsEachTablesResult) {
    storedNetwork();
    const auto sim = simulate(*loggerImage(1));
    open(*sim);
    RecordingDisplay display;
    tables.SendUhrZeit(&display, true, true, false);
    EXPECT_EQ(sent(*sim, "&T"), 1u);
    EXPECT_EQ(display.texts, (QStringList{"Uhrzeit der Geräte wird gestellt\r ",
                                          "Uhrzeit der Geräte wird gestellt\rNetz: Uhrzeit gestellt"}));
}

// Channel 1 logs and stores, channel 2 only logs, so deleting the table's memories must send %1
// once and no %2. The untouched image of device 291 leads to no deletion either.
TEST_F(OnlineList, MemoriesAreDeletedForLoggingChannelsAndReadWithTheCancelButtonArmed) {
    const auto network = storedNetwork();
    auto stored = loggerImage(1);
    stored->getKanal(1)->setLoggingModus(1);
    stored->getKanal(1)->setSpeicherModus(1);
    stored->getKanal(2)->setLoggingModus(1);  // logs, but stores nothing
    tables.SetEEPromData(1, *stored);
    const QString file = folder() + "device1.img";
    writeFile(file, bytesOf(*stored));
    const QByteArray json = R"({"devices": [{"canId": 1, "type": 1, "image": ")" + file.toUtf8() +
                            R"(", "channels": [{"channel": 1, "memoryBlocks": 2}]}]})";
    // This test builds its own simulator because device 1 needs two filled memory blocks on
    // channel 1, which the shared helper does not describe.
    SimulatorProcess sim(Route::SocatPty, {json, {}, {"--turnaround-ms", "1"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);

    EXPECT_TRUE(tables.LeseKanalDaten(1, 1, foundation::time::kInvalidTime));
    EXPECT_FALSE(tables.LeseKanalDaten(9, 1, foundation::time::kInvalidTime));  // no such device
    // The button is armed and disarmed once for each reading, also for device 9, which does not
    // exist: a failed reading must not leave it armed.
    EXPECT_EQ(window.calls, (QStringList{"arm", "disarm", "arm", "disarm"}));

    tables.SpeicherLoeschen(*network);
    EXPECT_EQ(sent(sim, "%1"), 1u);
    EXPECT_EQ(sent(sim, "%2"), 0u);
}

TEST_F(OnlineList, AnActuatorSendsThroughItsTablesConnectionAndGivesTheViewBack) {
    networkServices().actuators = &aZentralAktor();
    const auto network = storedNetwork();
    tables.addCanID(tables.GetHandle(0), 3, 6);  // the network's central actuator
    const auto sim = simulate(*loggerImage(1));
    open(*sim);
    const std::int32_t active = manager->GetActiveConnection();
    aZentralAktor().HangOn();
    // The guard pairs HangOff with HangOn on every way out, including a failed ASSERT_TRUE below.
    const auto hangOff = qScopeGuard([] { aZentralAktor().HangOff(); });
    const auto actuator = aZentralAktor().ZAForIxonArray(*network);
    ASSERT_TRUE(actuator);
    actuator->SendRelaisBefehl(aktor::kAlarm, true);
    EXPECT_EQ(actuator->status(), aktor::kAlarm);
    EXPECT_EQ(sent(*sim, "&B"), 1u);
    // Sending maps the actuator's table into view for the moment; afterwards the connection that
    // was active before must be active again.
    EXPECT_EQ(manager->GetActiveConnection(), active);

    // The actuator finds its connection through these hooks. With empty hooks the command is
    // dropped and no &R frame appears.
    aZentralAktor().setViewHooks({});  // without the online list nothing can be sent
    actuator->SendRelaisBefehl(aktor::kReset, true);
    EXPECT_EQ(sent(*sim, "&R"), 0u);
}

}  // namespace
}  // namespace logger::tables
