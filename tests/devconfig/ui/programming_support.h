#pragma once
// A logger network behind the simulated devices for the programming tests: a two- and an
// eight-channel logger, two CAN displays each showing a channel of one logger, a group actuator.
// The simulator starts with the program's stored images; the engine reaches it over a
// pseudo-terminal or through ser2net; the transfer window writes, on short ticks.

#include "../devconfig_fixture_support.h"
#include "devconfig/programming_run.h"
#include "logger/connect/connection_manager.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/images/can_display_mediator.h"
#include "logger/protocol/transfer.h"
#include "logger/support/recording_events.h"
#include "platform/idle_tick_clock.h"

#include "../../foundation/settings/program_dir_fixture.h"
#include "../../logger/protocol/sim_process_support.h"
#include "support/tcp_rig.h"

#include <QStringList>

#include <deque>
#include <memory>

namespace devconfig::uitest {

enum NetworkId : std::int32_t {
    kLogger2 = 1,
    kLogger8 = 291,
    kDisplayOf2 = 20,  // shows channel 1 of the two-channel logger
    kDisplayOf8 = 21,  // shows channel 3 of the eight-channel logger
    kActuator = 50,
};

class ProgrammingTest : public ProgramDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator with the stored images and opens nothing yet.
    void startSimulator(ixonsim::testing::Route route = ixonsim::testing::Route::SocatPty);
    ProgrammingTarget target() { return {net.tables, *net.network(), nullptr, connection}; }
    ProgrammingTools tools();
    // The stored image, a copy.
    std::unique_ptr<logger::images::TIxon200> stored(std::int32_t canId) const;
    // The image the simulated device holds now, read back over the connection.
    QByteArray deviceBytes(std::int32_t canId);
    static QByteArray bytesOf(const logger::images::TIxon200& image);
    // The "%E" announcements sent, by CAN id.
    std::vector<std::int32_t> announced() const;
    // The same with an announcement repeated at once counted once: a loaded machine can make the
    // engine repeat one whose answer came after its time-out, which is not a second programming.
    std::vector<std::int32_t> announcedDevices() const;
    QStringList changeLines() const;

    fixture::ConfigTables t{fixture::servicePair()};
    fixture::NetworkFixture net;
    std::unique_ptr<logger::images::TCanDisplayMediator> mediator;
    std::unique_ptr<ixonsim::testing::SimulatorProcess> sim;
    std::unique_ptr<logger::connect::TConnectionManager> manager;
    std::unique_ptr<logger::protocol::TTransfer> engine;
    logger::connect::BrannorTransProgrammer window;
    rig::ConnectionCounter resetStandIn;
    logger::testing::RecordingEventStore events;
    std::int32_t connection = -1;
    // Answers of the questions, in order (Yes when none is left), and every box shown.
    std::deque<bool> answers;
    QStringList asked;
    QStringList told;
    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
};

}  // namespace devconfig::uitest
