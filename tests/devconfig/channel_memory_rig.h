/*
 * Runs the real connection manager, transfer engine and online list against simulator processes,
 * so a test can clear channels and then count the frames that arrived at each device. SetUp links
 * these parts through program-wide service structures that hold plain pointers to members of the
 * fixture. threeNetworks then writes the device images, starts the simulators and fills the tables
 * and the line list; it needs SetUp to have run and comes before the engine is opened. The same
 * image goes to the simulator and to the table, so both sides start out equal. TearDown empties
 * the program-wide structures before the objects behind them go away.
 */
#pragma once
// The channel memory clearing over real parts: three system tables on the online list, the first on
// the program's serial connection to a simulated network on a pseudo-terminal (socat), the others on
// TCP connections of their own to further simulators, lines of a line list for their channels, and a
// store that keeps the deletion events. Short ticks (20 ms).

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/delay_ticks.h"
#include "logger/connect/connection.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/sim_process_support.h"
#include "logger/protocol/transfer.h"
#include "logger/support/recording_events.h"
#include "logger/tables/network_services.h"
#include "logger/tables/online_services.h"
#include "logger/tables/online_wiring.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "measuring/list/list_fixture.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "support/tcp_rig.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace devconfig::testing {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

// Does nothing at each call, so a transfer can drive its progress window without a user interface.
// SetUp hands its address to the online services, and TearDown takes it out again.
class SilentTransferWindow final : public logger::tables::SharedTransferWindow {
public:
    void open() override {}
    void setCaption(const QString&) override {}
    void showCentered(const QString&) override {}
    void backUpAndClear() override {}
    void restore() override {}
    void hide() override {}
    void destroy() override {}
    void prepareCancelReadout() override {}
    void endPrepareCancelReadout() override {}
};

class ChannelMemoryRig : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        logger::protocol::LoadDectSettings();
        // The clock is set program-wide and points to a member of this fixture, so TearDown must
        // reset it before the fixture is destroyed.
        platform::setTickClock(&shortTicks);
        // This object is shared by the whole process; without the reset, the state of an earlier
        // test would carry over into this one.
        logger::protocol::TLastTimeSet::LastTimeSet().resetForTesting();
        manager = std::make_unique<logger::connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<logger::protocol::TTransfer>();
        engine->useConnectionManager(manager.get());
        logger::tables::networkServices() = {nullptr, nullptr, engine.get()};
        logger::tables::onlineServices() = {&window, {}, {}};
        logger::tables::installOnlineList(*engine, tables, logger::tables::aZentralAktor());
    }
    void TearDown() override {
        // Closing comes first, while the manager, the simulators and the services that the engine
        // works with still exist.
        engine->SetOpen(false);
        logger::tables::aZentralAktor().setViewHooks({});
        logger::tables::aZentralAktor().clearForTesting();
        logger::tables::onlineServices() = {};
        logger::tables::networkServices() = {};
        serial.reset();
        tcp.reset();
        tcpB.reset();
        // The engine was given a plain pointer to the manager, so it has to go before the manager
        // does.
        engine.reset();
        manager.reset();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // A two-channel logger whose channels log as given.
    static std::unique_ptr<logger::images::TIxon200> logger2(std::uint16_t id, bool first, bool second) {
        auto image = logger::images::createImageForTypeCode(1);
        image->Setkennung(id);
        image->SetIxonTyp(1);
        image->getKanal(1)->setLoggingModus(first ? 1 : 0);
        image->getKanal(2)->setLoggingModus(second ? 1 : 0);
        return image;
    }
    std::unique_ptr<SimulatorProcess> simulate(std::uint16_t id, const logger::images::TIxon200& image, Route route,
                                               const QByteArray& faults = {}) {
        // The name is built from the id, for example device3.img. Two simulators with the same id
        // in one test would share and overwrite one file.
        const QString file = folder() + QStringLiteral("device%1.img").arg(id);
        const auto data = image.getEEPromData();
        writeFile(file, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
        const QByteArray network = R"({"devices": [{"canId": )" + QByteArray::number(id) +
                                   R"(, "type": 1, "image": ")" + file.toUtf8() + R"("}]})";
        auto sim = std::make_unique<SimulatorProcess>(
            route, ixonsim::testing::SimulatorSetup{network, faults, {"--turnaround-ms", "1"}});
        // An ASSERT cannot stand in a function that returns a value. A simulator that did not
        // start is therefore reported here but still returned, and the test runs on.
        EXPECT_TRUE(sim->ok()) << sim->error().toStdString();
        return sim;
    }
    // A table with one device as stored; a TCP address makes the connection its own.
    void table(const QString& name, const logger::images::TIxon200& image, const QString& tcpAddress = {}) {
        const std::int32_t handle = tables.GetHandle(tables.Add(name));
        tables.addCanID(handle, image.getkennung(), 1);
        tables.SetEEPromData(image.getkennung(), image);
        // Without an address the table keeps the program's serial connection, which is how network
        // A gets it.
        if (!tcpAddress.isEmpty()) {
            const auto network = tables.getIxonArray(handle);
            network->SetUseTCPIPEntry(true);
            network->SetIpEntry(tcpAddress);
        }
    }
    // "A" on the serial line: device 1, channel 1 logs, channel 2 does not. "B" (TCP, when asked):
    // device 2, both channels log. "C" (TCP): device 3, both channels log, channel 2 refuses its
    // deletion.
    void threeNetworks(bool withB) {
        const auto one = logger2(1, true, false);
        const auto two = logger2(2, true, true);
        const auto three = logger2(3, true, true);
        serial = simulate(1, *one, Route::SocatPty);
        // The fault applies to the command %2, so the deletion of channel 2 is refused while %1
        // for channel 1 goes through on the same device.
        tcp = simulate(3, *three, Route::Tcp, R"({"faults": [{"command": "%2", "action": "refuse"}]})");
        table("A", *one);
        if (withB) {
            tcpB = simulate(2, *two, Route::Tcp);
            // Host and port are joined by a comma in one entry. The port is known once the
            // simulator runs, so the simulator is started before the table is added.
            table("B", *two, "127.0.0.1," + QString::number(tcpB->port()));
        }
        table("C", *three, "127.0.0.1," + QString::number(tcp->port()));
        // The path of the pseudo-terminal takes the place of a port name in the settings, which
        // leads the serial connection to the simulator of device 1.
        foundation::settings::WriteIniString("COMSETTINGS", "Com", serial->ptyPath());
        // Channel 2 of device 1 has a line but does not log, and channel 2 of device 2 logs but
        // has no line, so both reasons for leaving a channel out occur. The line of device 2 is
        // added even without network B; then no table holds its device.
        for (const auto& [device, channel] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}}) {
            measuring::testing::TestChannel& c = lines.channel();
            lines.add(static_cast<std::int16_t>(device), static_cast<std::int16_t>(channel), c);
        }
        logger::setup::TKanalRecord& formula = lines.record(-1, -1);
        formula.setFormula("IX01M01*2;");
        // The list receives the address of the record, so the record has to be the one held by the
        // list rig and not a local copy.
        lines.lines.Add(&formula);
    }
    std::vector<measuring::line::TDLineView> views() const {
        std::vector<measuring::line::TDLineView> all;
        for (const auto& line : lines.lines.snapshot())
            all.emplace_back(*line);
        return all;
    }
    // Counts in the simulator's own log, so the tests check the traffic at the device and not what
    // the engine reports.
    static std::size_t sent(const SimulatorProcess& sim, const char* kind) {
        return ixonsim::framesOf(sim.log(), true, kind).size();
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    rig::ConnectionCounter resetStandIn;
    // Declared before the engine, so the engine is destroyed first even where TearDown does not
    // release them.
    std::unique_ptr<logger::connect::TConnectionManager> manager;
    std::unique_ptr<logger::protocol::TTransfer> engine;
    logger::tables::TSystemtabelle tables;
    SilentTransferWindow window;
    measuring::testing::ListRig lines;
    logger::testing::RecordingEventStore events;
    std::unique_ptr<SimulatorProcess> serial;
    std::unique_ptr<SimulatorProcess> tcp;
    std::unique_ptr<SimulatorProcess> tcpB;
};

}  // namespace devconfig::testing
