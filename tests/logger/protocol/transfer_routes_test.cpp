// The measurement query over the real routes: the program's serial connection on a pseudo-terminal
// with the simulator behind it, and its TCP connection through ser2net. The engine's clock has short
// ticks (5 ms instead of 55; tick counts stay as they are) that count only while no process on the
// route has work to do, so a dead logger costs a fraction of a second and a slow machine never makes
// a living one miss its time-out. The RealTime case keeps the program's 55 ms ticks (counted the same
// way) and the system's seconds.
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/dect_settings.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "reply_tally_support.h"
#include "sim_line_support.h"
#include "sim_process_support.h"
#include "support/tcp_rig.h"
#include "wire_bytes.h"

#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace logger::protocol::testing {
namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

class RouteTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        LoadDectSettings();
    }
    void TearDown() override {
        if (engine)
            engine->SetOpen(false);
        engine.reset();
        manager.reset();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    // Opens the engine on the simulator's route: Com = the pty, or TCPIP to ser2net's port.
    void open(Route route, const SimulatorProcess& sim, bool modem = false) {
        using foundation::settings::WriteIniBoolean;
        using foundation::settings::WriteIniString;
        if (route == Route::Ser2net) {
            WriteIniBoolean("COMSETTINGS", "TCPIP", true);
            WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
            WriteIniString("COMSETTINGS", "PORT", QString::number(sim.port()));
        } else {
            WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
            // A modem line: the settings ask for a modem; without a modem dialogue plugged in, the
            // port is used as it is.
            WriteIniBoolean("COMSETTINGS", "Modem", modem);
            WriteIniString("CURRENTMODEM", "MODEM", modem ? "Testmodem" : "");
        }
        manager = std::make_unique<connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<TTransfer>();
        engine->useConnectionManager(manager.get());
        engine->SetOpen(true);
        ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    }
    MeasurementRecord query() {
        MeasurementRecord r;
        engine->IxonCycle(1, 1, images.ch(1), images.ch(2), r);
        return r;
    }

    rig::ConnectionCounter resetStandIn;
    StoredImages images;
    std::unique_ptr<connect::TConnectionManager> manager;
    std::unique_ptr<TTransfer> engine;
};

class ShortTickRoutes : public RouteTest, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        platform::setTickClock(&shortTicks);
    }
    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
};

TEST_P(ShortTickRoutes, QueryAndFaultTable) {
    const bool tcp = GetParam() == Route::Ser2net;
    SimulatorProcess sim(GetParam(), {kLoggerNetwork, {}, {"--baud", "9600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(GetParam(), sim);

    MeasurementRecord r = query();
    EXPECT_EQ(words(r), (std::vector<int>{100, 300, 200, 1000, 3000, 2000}));
    EXPECT_FALSE(r.timedOut() || r.checksumFailed());

    struct Case {
        const char* what;
        const char* faults;
        std::size_t tries;
        bool timedOut;
        bool checksum;
    };
    const Case cases[] = {
        {"no reply", R"({"command": "?N", "action": "silent"})", tcp ? 5u : 3u, true, false},
        {"one corrupted byte", R"({"command": "?N", "count": 1, "action": "corrupt", "byte": 10})", 2, false,
         false},
        {"always corrupted", R"({"command": "?N", "action": "corrupt", "byte": 10})", tcp ? 5u : 3u, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setFaults((QByteArray(R"({"faults": [)") + c.faults + "]}"));
        const std::size_t before = ixonsim::framesOf(sim.log(), true, "?N").size();
        r = query();
        const auto log = sim.log();
        const auto queries = ixonsim::framesOf(log, true, "?N");
        EXPECT_EQ(queries.size() - before, c.tries);
        EXPECT_EQ(r.timedOut(), c.timedOut);
        EXPECT_EQ(r.checksumFailed(), c.checksum);
        if (c.timedOut || c.checksum) {
            EXPECT_EQ(words(r), std::vector<int>(6, kNoValueWord));
        }
        // After the last try that timed out, the next telegram on the line is the heartbeat. A wake-up
        // byte may come first: the network is woken when three seconds of system time have passed
        // since the last wake-up, which the tries may take on a slow machine.
        if (c.timedOut) {
            ASSERT_FALSE(log.empty());
            const auto it = std::find_if(log.begin(), log.end(), [&](const ixonsim::LogEntry& e) {
                return e.fromProgram && e.startUs > queries.back().startUs && e.kind != "+";
            });
            ASSERT_NE(it, log.end());
            EXPECT_EQ(it->kind, "&H");
        }
    }
}

// The reply head is covered by no sum: a reply whose head bytes were damaged on the line is taken on
// the first try, once or in every try. Bytes of an earlier reply or noise before a reply are never
// taken for its values.
TEST_P(ShortTickRoutes, DamagedHeadsAreTakenAndStaleTailsNever) {
    SimulatorProcess sim(GetParam(), {kLoggerNetwork, {}, {"--baud", "9600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(GetParam(), sim);
    struct Case {
        std::string what;
        QByteArray faults;
        int queries;
        std::size_t tries;  // "?N" sent for all queries of the row (0: as many as the route's tries take)
    };
    std::vector<Case> cases;
    for (int byte = 1; byte <= 5; ++byte) {
        const QByteArray corrupt =
            QByteArray(R"({"command": "?N", "action": "corrupt", "byte": )") + QByteArray::number(byte);
        cases.push_back(
            {"head byte " + std::to_string(byte) + " damaged once", corrupt + R"(, "count": 1})", 1, 1});
        cases.push_back({"head byte " + std::to_string(byte) + " damaged in every try", corrupt + "}", 3, 3});
    }
    // A whole head among the noise: the reply after it is still the reply.
    cases.push_back({"noise before the reply", R"({"command": "?N", "count": 1, "action": "noise",
                                                   "bytes": "00243f4eb1"})",
                     1, 1});
    // The first try's tail comes during a later try, before that try's reply (a tail that starts
    // inside the head, too).
    cases.push_back({"reply tail after the time-out",
                     R"({"command": "?N", "count": 1, "action": "pause", "byte": 12, "ms": 400})", 1, 0});
    cases.push_back({"the rest of a reply after the time-out, from its 4th byte",
                     R"({"command": "?N", "count": 1, "action": "pause", "byte": 4, "ms": 400})", 1, 0});
    // A head without its sum after every reply.
    cases.push_back({"3 extra bytes after every reply",
                     R"({"command": "?N", "action": "extra", "bytes": "243f4e"})", 4, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setFaults(QByteArray(R"({"faults": [)") + c.faults + "]}");
        const std::size_t before = ixonsim::framesOf(sim.log(), true, "?N").size();
        for (int q = 0; q < c.queries; ++q) {
            const MeasurementRecord r = query();
            EXPECT_EQ(words(r), (std::vector<int>{100, 300, 200, 1000, 3000, 2000})) << "query " << q;
            EXPECT_FALSE(r.timedOut() || r.checksumFailed()) << "query " << q;
        }
        if (c.tries > 0) {
            EXPECT_EQ(ixonsim::framesOf(sim.log(), true, "?N").size() - before, c.tries);
        }
    }
}

// Stray and late bytes on the real routes, several hundred queries per fault, alternating between a
// two-channel and an eight-channel logger whose values move on with every reply: each query gives
// the values of a reply its own device sent while it ran, or the protocol's failure; never a value
// of another query or device, nor one made of two replies' bytes.
TEST_P(ShortTickRoutes, StrayAndLateBytesNeverGiveAWrongValue) {
    // Every third reply pauses before its 8th byte for longer than a try lasts (37 ticks of 5 ms on
    // the serial line, 20 on TCP), so its tail comes while the next try is out.
    QByteArray lateTails = R"({"faults": [)";
    for (int n = 3; n <= 900; n += 3)
        lateTails += QByteArray(n > 3 ? "," : "") + QByteArray(R"({"command": "?N", "from": )") +
                     QByteArray::number(n) + R"(, "count": 1, "action": "pause", "byte": 8, "ms": 300})";
    lateTails += "]}";
    struct Case {
        const char* what;
        QByteArray faults;
    };
    const Case cases[] = {
        {"3 extra bytes (a head without its sum) after every reply",
         R"({"faults": [{"command": "?N", "action": "extra", "bytes": "243f4e"}]})"},
        {"a reply tail after the try's time-out, every third reply", lateTails},
        {"16 extra bytes after every eight-channel reply, a whole head among them",
         R"({"faults": [{"command": "?N", "canId": 291, "action": "extra",
                         "bytes": "0102243f4eb1000708090a0b0c0d0e0f"}]})"},
    };
    constexpr int kQueries = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatorProcess sim(GetParam(),
                             {kSteppedNetwork, c.faults, {"--baud", "38400", "--turnaround-ms", "2"}});
        ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
        open(GetParam(), sim);
        std::vector<QueryResult> results;
        for (int q = 0; q < kQueries; ++q) {
            QueryResult r;
            r.canId = q % 2 == 0 ? 1 : 291;
            if (r.canId == 1)
                engine->IxonCycle(1, 1, images.ch(1), images.ch(2), r.record);
            else
                engine->IxonCycle(291, 3, images.eightChannel->getKanal(3), nullptr, r.record);
            results.push_back(r);
        }
        engine->SetOpen(false);
        const ReplyTally tally = tallyReplies(sim.log(), results);
        std::printf("%s, %s: %s\n", GetParam() == Route::Ser2net ? "ser2net" : "pty", c.what,
                    tally.summary().c_str());
        EXPECT_EQ(tally.wrong, 0) << tally.summary();
        EXPECT_EQ(tally.right + tally.timeouts + tally.checksums, kQueries) << tally.summary();
        // The faults cost some queries, not most.
        EXPECT_GT(tally.right, kQueries * 2 / 3) << tally.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ShortTickRoutes, ::testing::Values(Route::SocatPty, Route::Ser2net),
                         [](const ::testing::TestParamInfo<Route>& p) {
                             return p.param == Route::SocatPty ? "SocatPty" : "Ser2net";
                         });

TEST_F(RouteTest, OpeningAsksThePhoneBookAndGivesUpWithoutANumber) {
    SimulatorProcess sim(Route::SocatPty, {kLoggerNetwork, {}, {}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    foundation::settings::WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
    manager = std::make_unique<connect::TConnectionManager>();
    engine = std::make_unique<TTransfer>();
    engine->useConnectionManager(manager.get());
    int created = 0, removed = 0;
    QString chosen;
    engine->setOpenHooks(
        {[&] { ++created; }, [&] { ++removed; }, [] { return true; }, [&] { return chosen; }, {}});
    setCurrentDialNumber({});

    engine->SetOpen(true);  // the phone book was cancelled
    EXPECT_FALSE(engine->getOpen());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(manager->GetConnectionCount(), 0);
    EXPECT_EQ(engine->TransferConnectionHandle(), -1);

    chosen = "0815";
    engine->SetOpen(true);
    EXPECT_TRUE(engine->getOpen());
    EXPECT_EQ(created, 2);
    EXPECT_EQ(CurrentDialNumber(), "0815");
    EXPECT_EQ(manager->GetActiveConnection(), engine->TransferConnectionHandle());
    engine->SetOpen(false);
    EXPECT_FALSE(engine->getOpen());
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(manager->GetConnectionCount(), 0);
    setCurrentDialNumber({});
}

// The wake-up byte goes out once three seconds of the program's tick clock have passed since the last
// one, and never on a modem line. The test reads the ticks before and after each query and judges each
// query by them, so a slow machine changes which queries are due a wake-up, not whether the rule
// holds. The ticks are the program's 55 ms, counted only while nobody works, so that no reply that is
// on its way times out.
TEST_F(RouteTest, RealTimeWakeUpSpacingFromTheSimulatorsLog) {
    testsupport::IdleTickClock programTicks{std::chrono::milliseconds(55)};
    platform::setTickClock(&programTicks);
    const auto realTicks = qScopeGuard([] { platform::setTickClock(nullptr); });
    const std::int64_t threeSeconds = platform::secondsToTicks(3);
    struct QueryTicks {
        std::int64_t before = 0;
        std::int64_t after = 0;
    };
    for (bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem line" : "serial line");
        SimulatorProcess sim(Route::SocatPty, {kLoggerNetwork, {}, {"--baud", "9600"}});
        ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
        open(Route::SocatPty, sim, modem);
        // Until a query starts three seconds after the first one ended: a second wake-up is then due.
        std::vector<QueryTicks> queries;
        do {
            QueryTicks q;
            q.before = programTicks.now();
            const MeasurementRecord r = query();
            q.after = programTicks.now();
            EXPECT_FALSE(r.timedOut());
            queries.push_back(q);
        } while (queries.size() <= 10 || queries.back().before < queries.front().after + threeSeconds);
        engine->SetOpen(false);

        // The n-th query telegram of the log is the n-th query; a wake-up byte before it is that query's.
        std::vector<bool> woken(queries.size(), false);
        std::size_t sent = 0;
        for (const ixonsim::LogEntry& e : sim.log()) {
            if (!e.fromProgram)
                continue;
            if (e.kind == "?N")
                ++sent;
            else if (e.kind == "+" && sent < woken.size())
                woken[sent] = true;
            else if (e.kind == "+")
                ADD_FAILURE() << "a wake-up byte after the last query";
        }
        ASSERT_EQ(sent, queries.size());  // one try each
        const auto wakeUps = std::count(woken.begin(), woken.end(), true);
        if (modem) {
            EXPECT_EQ(wakeUps, 0);
            continue;
        }
        EXPECT_TRUE(woken[0]);
        EXPECT_GE(wakeUps, 2);
        std::size_t last = 0;
        for (std::size_t i = 1; i < queries.size(); ++i) {
            if (woken[i]) {
                // The last wake-up was sent at queries[last].before or later.
                EXPECT_GE(queries[i].after, queries[last].before + threeSeconds) << "too soon, query " << i;
                last = i;
            } else {
                EXPECT_LT(queries[i].before, queries[last].after + threeSeconds)
                    << "due but not sent, query " << i;
            }
        }
    }
}

}  // namespace
}  // namespace logger::protocol::testing
