// The measurement query and the wake-up of the engine against the simulated network in-process, with
// a hand-moved tick clock: time-outs are counted in ticks, without real waiting.
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/services.h"
#include "sim_line_support.h"

#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "platform/message_target.h"
#include "platform/qt_test_app.h"
#include "wire_bytes.h"

#include <gtest/gtest.h>

#include <deque>

namespace logger::protocol::testing {
namespace {

class RecordingLog : public TextLog {
public:
    void LogfileAdd(const QString& line) override {
        std::lock_guard l(lock);
        lines << line;
    }
    std::mutex lock;
    QStringList lines;
};

class IxonCycleTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        LoadDectSettings();
        loggerServices().textLog = &log;
    }
    void TearDown() override {
        loggerServices().textLog = nullptr;
        foundation::settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    MeasurementRecord queryTwoChannel(SimLine& line) {
        MeasurementRecord r;
        runWithClock(time, line, [&] { engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r); });
        return r;
    }

    ManualTime time;
    TTransfer engine;
    StoredImages images;
    RecordingLog log;
};

TEST_F(IxonCycleTest, ReturnsTheSimulatorsWordsInTheValueSlots) {
    SimLine line(engine, kLoggerNetwork);
    const MeasurementRecord r = queryTwoChannel(line);
    EXPECT_EQ(words(r), (std::vector<int>{100, 300, 200, 1000, 3000, 2000}));
    EXPECT_FALSE(r.timedOut());
    EXPECT_FALSE(r.checksumFailed());
    EXPECT_EQ(line.countSent("?N"), 1u);

    // An eight-channel logger is asked for one channel with the 9-byte form.
    MeasurementRecord r8;
    runWithClock(time, line,
                 [&] { engine.IxonCycle(291, 3, images.eightChannel->getKanal(3), nullptr, r8); });
    EXPECT_EQ(r8.valueWord(0), 7);
    EXPECT_EQ(r8.valueWord(1), 65520);
    ASSERT_EQ(line.countSent("?N"), 2u);
    EXPECT_EQ(line.sent("?N")[1].bytes.toHex(), "3f4e3323010000e400");
}

TEST_F(IxonCycleTest, FaultTable) {
    const std::vector<int> noValue(6, kNoValueWord);
    struct Case {
        const char* what;
        SimLine::Kind kind;
        const char* faults;
        std::size_t tries;
        bool timedOut;
        bool checksum;
        bool heartbeatAfter;
    };
    const Case cases[] = {
        {"no reply, serial", SimLine::Kind::Serial, R"({"command": "?N", "action": "silent"})", 3, true,
         false, true},
        {"no reply, TCP", SimLine::Kind::Tcp, R"({"command": "?N", "action": "silent"})", 5, true, false,
         true},
        {"no reply, modem", SimLine::Kind::Modem, R"({"command": "?N", "action": "silent"})", 3, true, false,
         true},
        {"cut reply", SimLine::Kind::Serial, R"({"command": "?N", "action": "cut", "keep": 20})", 3, true,
         false, true},
        {"refused", SimLine::Kind::Serial, R"({"command": "?N", "action": "refuse"})", 3, true, false, true},
        {"one corrupted byte", SimLine::Kind::Serial,
         R"({"command": "?N", "count": 1, "action": "corrupt", "byte": 8})", 2, false, false, false},
        {"always corrupted", SimLine::Kind::Serial, R"({"command": "?N", "action": "corrupt", "byte": 21})",
         3, false, true, false},
        // The head is covered by no sum: a reply with a damaged head whose sums fit is taken at once.
        {"damaged head once", SimLine::Kind::Serial,
         R"({"command": "?N", "count": 1, "action": "corrupt", "byte": 4})", 1, false, false, false},
        {"damaged head always", SimLine::Kind::Serial, R"({"command": "?N", "action": "corrupt", "byte": 1})",
         1, false, false, false},
        // Stray bytes before the head are dropped, even when they look like the start of one.
        {"noise before the reply", SimLine::Kind::Serial,
         R"({"command": "?N", "count": 1, "action": "noise", "bytes": "00243f4eb1"})", 1, false, false,
         false},
        // The first try's tail comes during the second try, before that try's reply: it is dropped.
        {"reply tail after the time-out", SimLine::Kind::Serial,
         R"({"command": "?N", "count": 1, "action": "pause", "byte": 12, "ms": 2500})", 2, false, false,
         false},
        // A late reply reaches the engine during the next try, which takes it.
        {"reply 3 s late", SimLine::Kind::Serial, R"({"command": "?N", "action": "delay", "ms": 3000})", 2,
         false, false, false},
        {"reply 10 s late", SimLine::Kind::Serial, R"({"command": "?N", "action": "delay", "ms": 10000})", 3,
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kLoggerNetwork, c.kind);
        line.setFaults((std::string(R"({"faults": [)") + c.faults + "]}").c_str());
        const MeasurementRecord r = queryTwoChannel(line);
        EXPECT_EQ(line.countSent("?N"), c.tries);
        EXPECT_EQ(r.timedOut(), c.timedOut);
        EXPECT_EQ(r.checksumFailed(), c.checksum);
        const std::vector<int> expected =
            c.timedOut || c.checksum ? noValue : std::vector<int>{100, 300, 200, 1000, 3000, 2000};
        EXPECT_EQ(words(r), expected);
        // The heartbeat follows the last try at once.
        const auto heartbeats = line.sent("&H");
        ASSERT_EQ(heartbeats.size(), c.heartbeatAfter ? 1u : 0u);
        if (c.heartbeatAfter) {
            EXPECT_GT(heartbeats[0].startUs, line.sent("?N").back().startUs);
        }
    }
}

// A cycle that cannot reach its loggers within its time gives up: once its time is over, a query that
// goes unanswered tries no more and no later query of the cycle goes out, so that no value comes in
// under a time long past. A cycle whose loggers answer goes on past its time; the next cycle asks again.
TEST_F(IxonCycleTest, ACycleWhoseTimeIsOverGivesUpOnceALoggerWentUnanswered) {
    const std::vector<int> values{100, 300, 200, 1000, 3000, 2000};
    SimLine line(engine, kLoggerNetwork, SimLine::Kind::Tcp);
    engine.startCycle(time.clock().now());
    EXPECT_EQ(words(queryTwoChannel(line)), values);
    EXPECT_EQ(words(queryTwoChannel(line)), values);
    EXPECT_EQ(line.countSent("?N"), 2u);

    line.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
    line.setLastWakeUp(static_cast<std::int32_t>(time.clock().now()));  // no wake-up before the tries
    // Tries of 20 ticks: the third begins before the time is over, a fourth would begin after it.
    engine.startCycle(time.clock().now() + 50);
    MeasurementRecord r = queryTwoChannel(line);
    EXPECT_TRUE(r.timedOut());
    EXPECT_EQ(line.countSent("?N"), 2u + 3u);
    r = queryTwoChannel(line);
    EXPECT_TRUE(r.timedOut()) << "no value for a logger the cycle had no time for";
    EXPECT_EQ(words(r), std::vector<int>(6, kNoValueWord));
    EXPECT_EQ(line.countSent("?N"), 2u + 3u) << "no query goes out once the time is over";

    engine.startCycle(time.clock().now() + 1000);
    EXPECT_TRUE(queryTwoChannel(line).timedOut());
    EXPECT_EQ(line.countSent("?N"), 2u + 3u + 5u) << "the next cycle asks again, with all its tries";
}

// A query is checked against its cycle's own end just before it goes out, whatever held it up: once the
// next grid point has come no query and no try of the cycle goes out, answered line or not, and the logger
// gets no value. Outside a cycle nothing holds a query back.
TEST_F(IxonCycleTest, NoQueryGoesOutOnceItsCyclesGridPointHasPassed) {
    const std::vector<int> values{100, 300, 200, 1000, 3000, 2000};
    struct Case {
        const char* what;
        const char* faults;
        std::size_t endsAfterQueries;  // the grid point comes once this many queries went out
        std::size_t sent;
        bool value;
        bool counted;  // the query counts as answered or unanswered
    };
    const Case cases[] = {
        {"passed before the query", "", 0, 0, false, false},
        {"passed before the query, silent line", R"({"command": "?N", "action": "silent"})", 0, 0, false,
         false},
        {"passed during the first try", R"({"command": "?N", "action": "silent"})", 1, 1, false, true},
        {"passed during the second try", R"({"command": "?N", "action": "silent"})", 2, 2, false, true},
        {"passed during an answered try", "", 1, 1, true, true},
        {"not passed", "", 100, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kLoggerNetwork);
        line.setFaults((std::string(R"({"faults": [)") + c.faults + "]}").c_str());
        line.setLastWakeUp(static_cast<std::int32_t>(time.clock().now()));
        engine.startCycle(time.clock().now() + 100000,
                          [&line, &c] { return line.countSent("?N") >= c.endsAfterQueries; });
        const TTransfer::QueryTally before = engine.measurementTally();
        const MeasurementRecord r = queryTwoChannel(line);
        EXPECT_EQ(line.countSent("?N"), c.sent);
        EXPECT_EQ(words(r), c.value ? values : std::vector<int>(6, kNoValueWord));
        const TTransfer::QueryTally after = engine.measurementTally();
        EXPECT_EQ(after.answered + after.unanswered - before.answered - before.unanswered, c.counted ? 1u : 0u);

        engine.endCycle();
        line.setFaults(R"({"faults": []})");
        EXPECT_EQ(words(queryTwoChannel(line)), values) << "outside a cycle the query goes out";
    }
}

// A device whose replies keep a damaged head is read again as soon as no cut reply can fill a reply
// on its own: a silent try cuts nothing, a cut reply's tail can never be as long as a whole reply,
// and a tail that comes before the try's own reply makes the try longer than one reply.
TEST_F(IxonCycleTest, DamagedHeadsAfterLostTriesAndCycles) {
    const std::vector<int> values{100, 300, 200, 1000, 3000, 2000};
    struct Case {
        const char* what;
        const char* faults;
        std::vector<std::size_t> tries;  // per query; every query but a lost one gives the values
        std::size_t lostQueries;         // the first ones time out
    };
    const Case cases[] = {
        {"after one silent try",
         R"({"command": "?N", "count": 1, "action": "silent"},
            {"command": "?N", "from": 2, "action": "corrupt", "byte": 1})",
         {2, 1},
         0},
        {"after a cycle lost in silence",
         R"({"command": "?N", "count": 3, "action": "silent"},
            {"command": "?N", "from": 4, "action": "corrupt", "byte": 2})",
         {3, 1, 1},
         1},
        {"after a cycle lost to cut replies",
         R"({"command": "?N", "count": 3, "action": "cut", "keep": 20},
            {"command": "?N", "action": "corrupt", "byte": 1})",
         {3, 1, 1},
         1},
        // The first try's tail runs into the second try ahead of that try's own reply: not taken.
        {"with a tail that comes late",
         R"({"command": "?N", "count": 1, "action": "pause", "byte": 12, "ms": 2500},
            {"command": "?N", "action": "corrupt", "byte": 3})",
         {3, 1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kLoggerNetwork);
        line.setFaults((std::string(R"({"faults": [)") + c.faults + "]}").c_str());
        for (std::size_t q = 0; q < c.tries.size(); ++q) {
            SCOPED_TRACE(q);
            const std::size_t before = line.countSent("?N");
            const MeasurementRecord r = queryTwoChannel(line);
            EXPECT_EQ(line.countSent("?N") - before, c.tries[q]);
            const bool lost = q < c.lostQueries;
            EXPECT_EQ(r.timedOut(), lost);
            EXPECT_FALSE(r.checksumFailed());
            EXPECT_EQ(words(r), lost ? std::vector<int>(6, kNoValueWord) : values);
        }
    }
}

// The first try's reply trickles on past its time-out: the second try goes out only once the line
// has been quiet for two ticks after the last byte, and gets a clean reply.
TEST_F(IxonCycleTest, ARetryWaitsUntilTheLineHasBeenQuiet) {
    SimLine line(engine, kLoggerNetwork);
    // Bytes 1-11 at once, 12-17 after 2050 ms (past the try's 37 ticks), 18-25 100 ms later.
    line.setFaults(R"({"faults": [
        {"command": "?N", "count": 1, "action": "pause", "byte": 12, "ms": 2050},
        {"command": "?N", "count": 1, "action": "pause", "byte": 18, "ms": 100}]})");
    const MeasurementRecord r = queryTwoChannel(line);
    EXPECT_EQ(words(r), (std::vector<int>{100, 300, 200, 1000, 3000, 2000}));
    EXPECT_FALSE(r.timedOut() || r.checksumFailed());
    const auto queries = line.sent("?N");
    ASSERT_EQ(queries.size(), 2u);
    const auto replies = ixonsim::framesOf(line.sim().log(), false, "?N");
    ASSERT_GE(replies.size(), 3u);
    const std::int64_t lastTailByte = replies[2].endUs;
    EXPECT_GT(lastTailByte, 2'035'000);  // after the first try's time-out
    // Delivered at the next tick; quiet once two more ticks have passed.
    EXPECT_GE(queries[1].startUs, lastTailByte + 2 * 55'000);
}

// A record that held an earlier reply: a query that does not run must not leave it looking measured.
MeasurementRecord earlierReply() {
    ReplyBuffer filled;
    filled.fill(0xAA);
    return makeMeasurementRecord(filled, ReplyFailure::None);
}

TEST_F(IxonCycleTest, NothingLoggedSendsNothingAndLeavesTheRecordNotMeasured) {
    SimLine line(engine, kLoggerNetwork);
    for (int ch : {1, 2})
        images.ch(ch)->setLoggingModus(0);
    MeasurementRecord r = earlierReply();
    runWithClock(time, line, [&] { engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r); });
    EXPECT_EQ(line.countSent("?N"), 0u);
    EXPECT_FALSE(r.measured());
    EXPECT_EQ(r.bytes(), MeasurementRecord{}.bytes());
}

// A query started inside another exchange's wait on the same thread (here from the scan's device
// report) is refused: nothing is sent for it and its record says so.
TEST_F(IxonCycleTest, ARefusedTurnLeavesTheRecordNotMeasured) {
    SimLine line(engine, kLoggerNetwork);
    MeasurementRecord inner = earlierReply();
    int reports = 0;
    engine.setScanEvent([&](TTransfer&, std::uint16_t, std::uint8_t) {
        if (reports++ == 0)
            engine.IxonCycle(1, 1, images.ch(1), images.ch(2), inner);
    });
    runWithClock(time, line, [&] { engine.ScanCanBus(); });
    ASSERT_GT(reports, 0);
    EXPECT_EQ(line.countSent("?N"), 0u);
    EXPECT_FALSE(inner.measured());
    EXPECT_EQ(inner.valueWord(0), std::nullopt);
}

TEST_F(IxonCycleTest, ImageThatDiffersFromTheDeviceGivesNoValues) {
    // The program believes channel 2 is not logging: it expects 15 bytes where the device sends 25,
    // so it takes a value word for the sum.
    SimLine line(engine, kLoggerNetwork);
    images.ch(2)->setLoggingModus(0);
    const MeasurementRecord r = queryTwoChannel(line);
    EXPECT_TRUE(r.checksumFailed());
    EXPECT_EQ(r.valueWord(0), kNoValueWord);
}

TEST_F(IxonCycleTest, StopFlagEndsTheWaitAtOnce) {
    SimLine line(engine, kLoggerNetwork);
    line.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
    line.setLastWakeUp(static_cast<std::int32_t>(time.clock().now()));  // woken just now: no wake-up byte
    MeasurementRecord r = earlierReply();
    std::atomic<bool> done{false};
    std::thread cycle([&] {
        engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r);
        done = true;
    });
    ASSERT_TRUE(eventually([&] { return line.countSent("?N") == 1; }));
    engine.setStopMeasurement(true);
    EXPECT_TRUE(eventually([&] { return done.load(); }));  // the clock never moved
    cycle.join();
    EXPECT_EQ(line.countSent("&H"), 0u);
    EXPECT_FALSE(r.measured());
    EXPECT_EQ(r.bytes(), MeasurementRecord{}.bytes());
}

// One try lasts its ticks times the radio-modem factor: the next try goes out one tick later.
TEST_F(IxonCycleTest, TryLengthPerConnectionKind) {
    struct Case {
        const char* what;
        SimLine::Kind kind;
        bool dect;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {"serial", SimLine::Kind::Serial, false, 37},
        {"TCP", SimLine::Kind::Tcp, false, 20},
        {"modem", SimLine::Kind::Modem, false, 60},
        {"serial over the radio modem, factor 5", SimLine::Kind::Serial, true, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUseDectLine(c.dect);
        setTimeOutFactor(5);
        SimLine line(engine, kLoggerNetwork, c.kind);
        line.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
        line.setLastWakeUp(static_cast<std::int32_t>(time.clock().now()));
        engine.setStopMeasurement(false);
        MeasurementRecord r;
        std::thread cycle([&] { engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r); });
        // The cycle's wait is on the clock, not only about to be: a move made before would pass it by.
        ASSERT_TRUE(eventually([&] { return line.countSent("?N") == 1 && time.clock().waitCount() == 1; }));
        EXPECT_EQ(time.clock().advanceAndSettle(c.ticks), 1) << "the cycle still waits for the answer";
        EXPECT_EQ(line.countSent("?N"), 1u);
        time.clock().advance(1);
        EXPECT_TRUE(eventually([&] { return line.countSent("?N") == 2; }));
        engine.setStopMeasurement(true);
        cycle.join();
    }
    setUseDectLine(false);
}

// The three seconds are real time (the tick clock): the wall clock set back an hour after the last
// wake-up holds the next one back no longer.
TEST_F(IxonCycleTest, WakeUpAtMostOnceInThreeSecondsAndNeverOnAModemLine) {
    for (SimLine::Kind kind : {SimLine::Kind::Serial, SimLine::Kind::Modem}) {
        SimLine line(engine, kLoggerNetwork, kind);
        const std::int32_t t = time.systemTime();
        const std::int64_t base = time.clock().now();
        const auto wakeAt = [&](std::int64_t tick) {
            time.clock().advance(base + tick - time.clock().now());  // the wake-up's own tick counts
            runWithClock(time, line, [&] { engine.Aufwecken(); });
            return line.countSent("+");
        };
        std::vector<std::size_t> counts;
        for (int dt : {0, 1, 2, 3, 5, 6})
            counts.push_back(wakeAt(platform::secondsToTicks(dt)));
        EXPECT_EQ(line.lastWakeUp(), base + platform::secondsToTicks(6));
        time.setSystemTime(t - 3600);
        counts.push_back(wakeAt(platform::secondsToTicks(6) + platform::secondsToTicks(3)));
        if (kind == SimLine::Kind::Serial)
            EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 1, 2, 2, 3, 4}));
        else
            EXPECT_EQ(counts, (std::vector<std::size_t>(7, 0)));
        time.setSystemTime(t);
    }
}

// The failure log is a kept setting: it changes with the re-read after the options dialog.
TEST_F(IxonCycleTest, FailuresGoToTheTextLogWhenAsked) {
    foundation::settings::WriteIniBoolean("GWL", "LOGTIMEOUTS", true);
    foundation::settings::RequeryZeit();
    SimLine line(engine, kLoggerNetwork);
    line.setFaults(R"({"faults": [{"command": "?N", "action": "cut", "keep": 9}]})");
    queryTwoChannel(line);
    ASSERT_GE(log.lines.size(), 6);
    EXPECT_EQ(log.lines.mid(0, 4), (QStringList{" ", "Timeout.", "-----------------", "CanID: 1 Kanal: 1"}));
    EXPECT_EQ(log.lines[4], "Datum/Zeit: 15.06.2024 12:00:00");
    EXPECT_EQ(log.lines[5], "Bytes erwartet: 25 Erhalten: 9");

    log.lines.clear();
    line.setFaults(R"({"faults": [{"command": "?N", "action": "corrupt", "byte": 8, "xor": 1}]})");
    queryTwoChannel(line);
    // One record per failed try; the sums of the long form: Q1 read 580, computed 581.
    ASSERT_EQ(log.lines.size(), 3 * 9);
    EXPECT_EQ(log.lines[1], "Prüfsummenfehler");
    EXPECT_EQ(log.lines.mid(5, 4), (QStringList{"   Q1:        580", "   Q1-Ber.:   581", "   Q2:        410",
                                                "   Q2-Ber.:   410"}));

    foundation::settings::WriteIniBoolean("GWL", "LOGTIMEOUTS", false);
    log.lines.clear();
    queryTwoChannel(line);
    EXPECT_EQ(log.lines.size(), 3 * 9) << "the kept setting holds until it is read again";
    foundation::settings::RequeryZeit();
    log.lines.clear();
    queryTwoChannel(line);
    EXPECT_TRUE(log.lines.isEmpty());
}

}  // namespace
}  // namespace logger::protocol::testing

namespace logger::protocol::testing {
namespace {

// Form calls that reach the main window while the engine is busy are posted again afterwards, newest
// first; of more than 100 the oldest are dropped.
TEST(DeferredCalls, RepostedNewestFirstAtMostAHundred) {
    testsupport::coreApp();
    platform::MessageTarget mainWindow;
    std::vector<int> calls;
    mainWindow.setHandler(foundation::main_messages::kFormCallNow, [&](platform::WParam w, platform::LParam) {
        calls.push_back(int(w));
        return platform::LResult(0);
    });
    platform::setMainMessageTarget(mainWindow.handle());
    TTransfer engine;
    for (int i = 1; i <= 101; ++i)
        engine.setwParamAdd(std::uint16_t(i));
    engine.Abarbeiten();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return calls.size() == 100; }));
    EXPECT_EQ(calls.front(), 101);
    EXPECT_EQ(calls.back(), 2);

    // A measurement query posts what arrived meanwhile when it ends.
    calls.clear();
    ManualTime time;
    StoredImages images;
    SimLine line(engine, kLoggerNetwork);
    engine.setwParamAdd(7);
    engine.setwParamAdd(8);
    MeasurementRecord r;
    runWithClock(time, line, [&] { engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r); });
    ASSERT_TRUE(testsupport::pumpUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<int>{8, 7}));
    platform::setMainMessageTarget(0);
}

// Bytes waiting in a connection, read one by one.
class WaitingBytes : public ReceivedBytes {
public:
    std::uint8_t getChar() override {
        if (bytes.empty())
            return 0;
        const std::uint8_t b = bytes.front();
        bytes.pop_front();
        return b;
    }
    std::deque<std::uint8_t> bytes;
};

// Between exchanges a logger network sends nothing unasked: whatever arrives then is stale and is
// read away, every time, so that it can never pass for part of the next reply.
TEST(UnaskedBytes, AreAllReadAwayBetweenExchangesHoweverManyCameBefore) {
    TTransfer engine;
    WaitingBytes line;
    for (int count : {5, 3, 40, 1}) {
        line.bytes.assign(std::size_t(count), 0x24);
        engine.BasisComTriggerAvail(line, count);
        EXPECT_TRUE(line.bytes.empty()) << count << " bytes after the earlier ones";
    }
}

}  // namespace
}  // namespace logger::protocol::testing
