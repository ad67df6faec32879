// Clock setting, heartbeat, bus scan, the system probe and the presence query against the simulated
// network in-process (hand-moved tick clock, fixed system time).
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "sim_line_support.h"

#include <gtest/gtest.h>

namespace logger::protocol::testing {
namespace {

// Id 77 is left out on purpose of this list, as the presence query uses it for an absent device;
// the scan expects these three in this order.
const char* kExchangeNetwork = R"({"devices": [
    {"canId": 1, "type": 1}, {"canId": 291, "type": 10}, {"canId": 500, "type": 6}]})";

class ShortExchangeTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        LoadDectSettings();
        // The throttle state is shared by the whole process, so it is reset before and after each
        // test; otherwise a clock setting in one test could hold back the telegram of the next.
        TLastTimeSet::LastTimeSet().resetForTesting();
        TLastTimeSet::LastTimeSet().setTimeSyncForTesting(6);
    }
    void TearDown() override {
        TLastTimeSet::LastTimeSet().resetForTesting();
        ProgramDirTest::TearDown();
    }
    template <class Work>
    auto run(SimLine& line, Work work) {
        // The result type must be default-constructible and not void. It is written on the worker
        // thread and read here only after runWithClock has joined that thread.
        decltype(work()) result{};
        runWithClock(time, line, [&] { result = work(); });
        return result;
    }

    // Declared before the engine, so the hand-moved clock is installed before the engine is built
    // and removed only after it is gone.
    ManualTime time;
    TTransfer engine;
};

TEST_F(ShortExchangeTest, ClockIsSetOncePerIntervalWithTheTimePlusOneSecond) {
    SimLine line(engine, kExchangeNetwork);
    const std::int32_t t = time.systemTime();  // 15.06.2024 12:00:00
    EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));
    ASSERT_EQ(line.countSent("&T"), 1u);
    // After the two command characters come year 24, month 6, day 15, hour 12, minute 0 and second
    // 1 in hex: the system time of 12:00:00 plus one second.
    EXPECT_EQ(line.sent("&T")[0].bytes.left(8).toHex(),
              "2654"
              "18060f0c0001");

    // Both offsets count from the first setting and pin the limit: 27599 s later no second
    // telegram goes out, at exactly 27600 s it does.
    for (auto [dt, sent] : {std::pair{27599, 1u}, std::pair{27600, 2u}}) {
        time.setSystemTime(t + dt);
        EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));  // true also when throttled
        EXPECT_EQ(line.countSent("&T"), sent) << dt;
    }
}

TEST_F(ShortExchangeTest, FailedClockSettingIsTriedAgainAtTheNextCycle) {
    SimLine line(engine, kExchangeNetwork);
    const std::int32_t t = time.systemTime();
    // With a count of 1 only the first telegram is refused. The refused one is logged too, so the
    // total of 2 is made up of the attempts at t and t + 5, with none at t + 10.
    line.setFaults(R"({"faults": [{"command": "&T", "count": 1, "action": "refuse"}]})");
    EXPECT_FALSE(run(line, [&] { return engine.SendUhrZeit(); }));
    time.setSystemTime(t + 5);
    EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));
    time.setSystemTime(t + 10);
    EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));
    EXPECT_EQ(line.countSent("&T"), 2u);  // the success keeps the interval
}

TEST_F(ShortExchangeTest, PassOverSeveralNetworksMovesTheThrottleOnce) {
    SimLine line(engine, kExchangeNetwork);
    const std::int32_t t = time.systemTime();
    // Stands for a cycle over three networks. Between the two Query calls a success does not hold
    // back the next network; the setting after the second call is the one that starts the
    // interval.
    auto pass = [&] {
        engine.QueryOnlineUhrZeit();
        run(line, [&] { return engine.SendUhrZeit(); });
        run(line, [&] { return engine.SendUhrZeit(); });
        engine.QueryNormalUhrzeit();  // before the last network
        run(line, [&] { return engine.SendUhrZeit(); });
    };
    pass();
    EXPECT_EQ(line.countSent("&T"), 3u);
    time.setSystemTime(t + 100);
    pass();
    // The second pass comes 100 s after the first, well inside the interval, so all three of its
    // calls are throttled and the count stays at 3.
    EXPECT_EQ(line.countSent("&T"), 3u);
}

TEST_F(ShortExchangeTest, ExplicitSettingPassesEvenWhenSwitchedOff) {
    SimLine line(engine, kExchangeNetwork);
    TLastTimeSet::LastTimeSet().setTimeSyncForTesting(0);
    // With the synchronisation at 0 the call still reports success, though nothing is sent; only
    // the telegram count tells the two cases apart.
    EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));
    EXPECT_EQ(line.countSent("&T"), 0u);
    TLastTimeSet::LastTimeSet().SetOneShotThrough(true);
    EXPECT_TRUE(run(line, [&] { return engine.SendUhrZeit(); }));
    EXPECT_EQ(line.countSent("&T"), 1u);
}

TEST_F(ShortExchangeTest, HeartbeatVerdicts) {
    struct Case {
        const char* what;
        const char* faults;
        bool result;
        int checksumErrors;
    };
    // A wrong checksum alone does not turn an acceptance into a failure, it is only counted.
    // Damage to the first byte costs the verdict as well.
    const Case cases[] = {
        {"accepted", "", true, 0},
        {"refused", R"({"command": "&H", "action": "refuse"})", false, 0},
        {"no reply", R"({"command": "&H", "action": "silent"})", false, 0},
        {"accepted with a wrong sum", R"({"command": "&H", "action": "corrupt", "byte": 5})", true, 1},
        {"noise first byte", R"({"command": "&H", "action": "corrupt", "byte": 1, "xor": 2})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that the checksum error counter starts at 0 and no case
        // sees the errors of the one before.
        TTransfer fresh;
        SimLine line(fresh, kExchangeNetwork);
        // The case holds a single fault object that is pasted into the list; an empty text gives
        // an empty list and so no fault.
        line.setFaults((std::string(R"({"faults": [)") + c.faults + "]}").c_str());
        EXPECT_EQ(run(line, [&] { return fresh.SendHeartbeat(); }), c.result);
        EXPECT_EQ(fresh.shortReplyChecksumErrors(), c.checksumErrors);
    }
    engine.setActiveLine(nullptr);
    EXPECT_FALSE(engine.SendHeartbeat());  // closed: nothing to send
}

TEST_F(ShortExchangeTest, ScanReportsEveryDeviceAndEndsOnTheEndTelegram) {
    SimLine line(engine, kExchangeNetwork);
    std::vector<std::pair<int, int>> found;
    std::thread::id eventThread;
    engine.setScanEvent([&](TTransfer&, std::uint16_t id, std::uint8_t type) {
        // Needs no lock: the event runs on the worker thread, and the list is read only after that
        // thread has been joined.
        found.emplace_back(id, type);
        eventThread = std::this_thread::get_id();
    });
    std::thread::id scanThread;
    runWithClock(time, line, [&] {
        scanThread = std::this_thread::get_id();
        engine.ScanCanBus();
    });
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{1, 1}, {291, 10}, {500, 6}}));
    EXPECT_EQ(eventThread, scanThread);  // reported on the scanning thread
}

TEST_F(ShortExchangeTest, ScanWithoutEndTelegramEndsSevenSecondsAfterTheLastByte) {
    SimLine line(engine, kExchangeNetwork);
    line.setLastWakeUp(
        static_cast<std::int32_t>(time.clock().now()));  // no wake-up: the scan's telegram goes out at once
    line.setFaults(R"({"faults": [{"command": "&S", "action": "cut", "keep": 12}]})");
    std::vector<int> found;
    // Atomic because this thread polls it while the scan runs. The list itself is filled before
    // the counter goes up and is read only after the join.
    std::atomic<int> reported{0};
    engine.setScanEvent([&](TTransfer&, std::uint16_t id, std::uint8_t) {
        found.push_back(id);
        ++reported;
    });
    std::atomic<bool> done{false};
    // A thread of its own instead of runWithClock, which would move the clock by itself; this test
    // has to count the ticks exactly.
    std::thread scan([&] {
        engine.ScanCanBus();
        done = true;
    });
    // The reply (acknowledgement and one device record) is in at the tick of the telegram, however
    // long a loaded machine takes to pass it on; then nothing: 7 s = 127 ticks later the scan still
    // waits, one tick more and it ends.
    ASSERT_TRUE(eventually([&] { return reported.load() == 1 && time.clock().waitCount() == 1; }));
    // 127 ticks of 55 ms are 6985 ms, just short of the 7 s; the 128th makes 7040 ms and ends the
    // wait.
    EXPECT_EQ(time.clock().advanceAndSettle(127), 1) << "the scan still waits";
    EXPECT_FALSE(done.load());
    time.clock().advance(1);
    EXPECT_TRUE(eventually([&] { return done.load(); }));
    scan.join();
    EXPECT_EQ(found, std::vector<int>{1});
}

TEST_F(ShortExchangeTest, ProbeAnswersWhetherAnythingAnswers) {
    SimLine line(engine, kExchangeNetwork);
    EXPECT_TRUE(run(line, [&] { return engine.isSystemAvailable(); }));
    line.setFaults(R"({"faults": [{"command": "!", "action": "silent"}]})");
    EXPECT_FALSE(run(line, [&] { return engine.isSystemAvailable(); }));
    EXPECT_EQ(line.countSent("!"), 2u);

    // The silent fault is still in force, so the true below can only come from skipping the probe;
    // the count staying at 2 confirms it.
    foundation::settings::WriteIniBoolean("COMSETTINGS", "QuerySysAvailable", false);
    EXPECT_TRUE(run(line, [&] { return engine.isSystemAvailable(); }));
    EXPECT_EQ(line.countSent("!"), 2u);
}

TEST_F(ShortExchangeTest, PresenceQuery) {
    struct Case {
        const char* what;
        SimLine::Kind kind;
        std::int32_t id;
        const char* faults;
        bool present;
        std::size_t sent;
    };
    // A refusal and an absent device give the same false. On a modem line the answer is true
    // without a telegram, even for id 77, which the network does not have.
    const Case cases[] = {
        {"present", SimLine::Kind::Serial, 291, "", true, 1},
        {"absent", SimLine::Kind::Serial, 77, "", false, 1},
        {"refused", SimLine::Kind::Serial, 291, R"({"command": "?Z", "action": "refuse"})", false, 1},
        {"modem line: not asked", SimLine::Kind::Modem, 77, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line of the previous case has detached itself from the shared engine at the end of
        // its round, before this one is attached.
        SimLine line(engine, kExchangeNetwork, c.kind);
        line.setFaults((std::string(R"({"faults": [)") + c.faults + "]}").c_str());
        EXPECT_EQ(run(line, [&] { return engine.DeviceIsThere(c.id); }), c.present);
        EXPECT_EQ(line.countSent("?Z"), c.sent);
    }
}

}  // namespace
}  // namespace logger::protocol::testing
