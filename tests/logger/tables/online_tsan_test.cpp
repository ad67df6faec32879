// The cycle thread maps the online tables and sets the clocks while the main thread deletes channel
// memories and runs the configuration check, with the cycle's value-table lock message served by the
// main thread inside its waits: run under the thread sanitizer.

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/sim_process_support.h"
#include "logger/protocol/transfer.h"
#include "logger/support/recording_events.h"
#include "logger/tables/network_services.h"
#include "logger/tables/online_wiring.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "platform/event_wait.h"
#include "platform/idle_tick_clock.h"
#include "platform/message_target.h"
#include "platform/qt_test_app.h"
#include "support/tcp_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace logger::tables {
namespace {

// Message numbers from WM_USER upwards are free for a program's own use.
constexpr int kLockMessage = platform::WM_USER + 1;

class OnlineThreads : public ProgramDirTest {
protected:
    // Only the network services are set and no transfer window is given, so the checks in this
    // test run without one.
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        protocol::LoadDectSettings();
        platform::setTickClock(&shortTicks);
        protocol::TLastTimeSet::LastTimeSet().resetForTesting();
        manager = std::make_unique<connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<protocol::TTransfer>();
        engine->useConnectionManager(manager.get());
        networkServices() = {nullptr, nullptr, engine.get()};
        installOnlineList(*engine, tables, aZentralAktor());
    }
    // Closes the engine before the pointers to it are cleared, then frees it ahead of the manager
    // it uses. The clock record is reset as well, so that the settings made by the cycle thread do
    // not hold back a later test.
    void TearDown() override {
        engine->SetOpen(false);
        aZentralAktor().setViewHooks({});
        aZentralAktor().clearForTesting();
        networkServices() = {};
        engine.reset();
        manager.reset();
        protocol::TLastTimeSet::LastTimeSet().resetForTesting();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    rig::ConnectionCounter resetStandIn;
    std::unique_ptr<connect::TConnectionManager> manager;
    std::unique_ptr<protocol::TTransfer> engine;
    TSystemtabelle tables;
};

TEST_F(OnlineThreads, CycleMappingAndClocksWhileTheMainThreadChecksAndDeletes) {
    ixonsim::testing::SimulatorProcess sim(
        ixonsim::testing::Route::SocatPty,
        {R"({"devices": [{"canId": 1, "type": 1}]})", {}, {"--turnaround-ms", "1"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    tables.Add("Netz");
    tables.addCanID(tables.GetHandle(0), 1, 1);
    auto image = images::createImageForTypeCode(1);
    tables.SetEEPromData(1, *image);  // the simulator's image: zeros
    const auto network = tables.getIxonArray(tables.GetHandle(0));
    foundation::settings::WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
    engine->SetOpen(true);
    ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    // Takes the events that the deletions write, one for each successful call.
    testing::RecordingEventStore store;

    platform::MessageTarget mainWindow;
    std::atomic<int> locksServed{0};
    // The cycle thread sends this message and waits for its result, while the handler runs in the
    // main thread whenever that thread waits inside the engine or in waitFor.
    mainWindow.setHandler(kLockMessage, [&](platform::WParam, platform::LParam) {
        ++locksServed;
        return platform::LResult(1);
    });
    constexpr int kRounds = 10;
    std::atomic<bool> cycleDone{false};
    std::atomic<int> mapped{0};
    platform::WaitPoint done;
    // The lambda refers to locals of the test, so the thread must be joined before they go. From
    // here to the join only EXPECT is used: an ASSERT would return past the join, and destroying a
    // joinable std::thread ends the program.
    std::thread cycle([&] {
        for (int round = 0; round < kRounds; ++round) {
            mainWindow.send(kLockMessage);
            for (int i = 0; i < tables.OnlineTabCount(); ++i) {
                QString name;
                if (tables.MapInView(i, name, true))
                    ++mapped;
                (void)tables.SysName(i);
            }
            tables.OnlineSendUhrzeit();
        }
        // The flag is set before the wake, so a woken waiter finds it true; a wake that comes
        // before the wait loses nothing, as the flag is what is tested.
        cycleDone = true;
        done.wake();
    });
    // Plain integers are enough here, as only the main thread touches them.
    int checks = 0;
    int deletions = 0;
    for (int round = 0; round < 3; ++round) {
        QStringList errors;
        checks += tables.IsAllSameCRC(*network, errors, false) ? 1 : 0;
        deletions += tables.KanalSpeicherLoeschen(1, 1) ? 1 : 0;
    }
    // The main thread has to go on serving messages until the cycle is done. Joining at once would
    // leave a pending send without an answer, and both threads would wait for each other.
    const platform::TickTimer limit(platform::secondsToTicks(60));
    EXPECT_TRUE(platform::waitFor(
        done, [&] { return cycleDone.load(); }, platform::Deadline::at(limit)));
    cycle.join();
    EXPECT_EQ(locksServed, kRounds);
    // One online table mapped in each of ten rounds gives ten, so no mapping may fail while the
    // main thread uses the connection.
    EXPECT_EQ(mapped, kRounds);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(store.events.size(), 3u);
}

}  // namespace
}  // namespace logger::tables
