// Channel memory read-out and clearing against the simulated network in-process, on the hand-moved
// tick clock: the read-out stream, refused blocks, the time-out, cancelling, the raw dump.
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "ixonsim/wire.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer_display.h"
#include "sim_line_support.h"

#include <gtest/gtest.h>

namespace logger::protocol::testing {
namespace {

// Logger 1: channel 1 holds three blocks of made-up data, channel 2 nothing.
const char* kMemoryNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [{"channel": 1, "memoryBlocks": 3}, {"channel": 2}]}]})";

// The transfer window as the read-out sees it.
class FakeWindow : public TransferDisplay {
public:
    void SetMldString(const QString& text) override { texts.push_back(text); }
    void InitializeGetBlocks(int total) override { totals.push_back(total); }
    // The number is noted before the callback runs, so a callback that cancels the read still
    // leaves its block in the list.
    void ProgressgetBlocks(int n) override {
        progress.push_back(n);
        if (onProgress)
            onProgress(n);
    }
    void repaintNow() override {}
    std::vector<QString> texts;
    std::vector<int> totals;
    std::vector<int> progress;
    // Empty unless a test sets it; it lets a test act in the middle of a read, at a known block.
    std::function<void(int)> onProgress;
};

class ChannelMemoryTest : public ProgramDirTest {
protected:
    // The base class comes first, so that the settings are loaded from the folder of this test.
    // The delay is in seconds: a read that gets no answer ends after ten of them on the hand-moved
    // clock.
    void SetUp() override {
        ProgramDirTest::SetUp();
        LoadDectSettings();
        setSpLeseDelay(10);
        createMemStream();
        engine.setSharedTransferWindow([this] { return &window; });
    }
    void TearDown() override {
        DestroyMemStream();
        ProgramDirTest::TearDown();
    }
    // Reads a channel of logger 1 from its beginning, since the invalid time stands for no start
    // time. The read waits for replies, so it runs under runWithClock, which moves the clock and
    // the line meanwhile.
    bool read(SimLine& line, int channel = 1) {
        bool ok = false;
        runWithClock(time, line,
                     [&] { ok = engine.LeseKanalDaten(1, channel, foundation::time::kInvalidTime); });
        return ok;
    }
    // Takes the rules without their list, separated by commas; an empty text gives a list without
    // faults.
    static QByteArray script(const char* rules) { return QByteArray(R"({"faults": [)") + rules + "]}"; }

    ManualTime time;
    TTransfer engine;
    FakeWindow window;
};

TEST_F(ChannelMemoryTest, TheStreamHoldsTheDataBytesOfEveryBlock) {
    SimLine line(engine, kMemoryNetwork);
    const QByteArray memory = line.sim().network().find(1)->memory[1];
    // A block of 128 bytes carries 126 bytes of data, so three blocks leave 378 in the stream.
    ASSERT_EQ(memory.size(), 3 * 126);
    EXPECT_TRUE(read(line));
    EXPECT_EQ(getMemStream().toHex(), memory.toHex());
    // Prepare "?1", then "?T" with six zero bytes (the whole memory), every block acknowledged.
    ASSERT_EQ(line.countSent("?1"), 1u);
    // The last two bytes are the sum of the bytes before them, low byte first: 3f + 54 = 93.
    EXPECT_EQ(line.sent("?T")[0].bytes.toHex(), "3f540000000000009300");
    EXPECT_EQ(line.countSent("$?T"), 3u);
    EXPECT_EQ(window.totals, std::vector<int>{3});
    EXPECT_EQ(window.progress.back(), 3);
    ASSERT_FALSE(window.texts.empty());
    EXPECT_TRUE(window.texts[0].contains("1"));
}

TEST_F(ChannelMemoryTest, StartTimeGoesOutAsItsFields) {
    SimLine line(engine, kMemoryNetwork);
    // The arguments run month, day, second, minute, hour, year.
    const std::int32_t start =
        foundation::time::rlm().ConvertDateTimeToSecs(3, 7, 5, 4, 2, 2024);  // 07.03.2024 02:04:05
    runWithClock(time, line, [&] { engine.LeseKanalDaten(1, 1, start); });
    // The order on the line is year, month, day, hour, minute, second, one binary byte each, with
    // the year counted from 2000: 18 is 24. The sum behind them is left out of the comparison.
    EXPECT_EQ(line.sent("?T")[0].bytes.left(8).toHex(),
              "3f54"
              "180307020405");
}

TEST_F(ChannelMemoryTest, BlockLengthFromTheImageAndAShortOneCountsAs128) {
    SimLine line(engine, kMemoryNetwork);
    auto& device = *line.sim().network().find(1);
    // The simulated device and the lookup of the engine have to name the same length, since each
    // side works out its blocks for itself. Of 64 bytes 62 are data, so this memory makes four
    // blocks.
    device.image[89] = 64;  // the device's transfer block length
    device.memory[1] = QByteArray(62 * 4, 'x');
    engine.setTransferBlockLenLookup([](std::int32_t) { return std::uint16_t(64); });
    EXPECT_TRUE(read(line));
    EXPECT_EQ(getMemStream(), QByteArray(62 * 4, 'x'));

    // A new stream, so that the second read is not compared together with the data of the first.
    DestroyMemStream();
    createMemStream();
    // A block of 2 bytes would have no room for data beside its 2 extra bytes; both sides take it
    // as 128, so the memory is laid out in steps of 126 again.
    device.image[89] = 2;
    device.memory[1] = QByteArray(126 * 2, 'y');
    engine.setTransferBlockLenLookup([](std::int32_t) { return std::uint16_t(2); });
    EXPECT_EQ(engine.memoryBlockLength(1), 128);
    EXPECT_TRUE(read(line));
    EXPECT_EQ(getMemStream(), QByteArray(126 * 2, 'y'));
}

// A damaged block is refused with "#?T" and sent again. One refusal costs nothing, but after six
// in a row the read fails, and the stream keeps the blocks that had arrived whole before. In that
// case the first block is good, so one block stays.
TEST_F(ChannelMemoryTest, RefusedBlocksAndTimeOuts) {
    struct Case {
        const char* what;
        const char* rules;
        const char* network;
        bool ok;
        int streamBlocks;
        std::size_t refusals;
        std::int64_t ticks;  // at least this long (0: no time-out)
    };
    const std::int64_t tenSeconds = platform::secondsToTicks(10);
    // This logger has no channel with memory, so no block is ever announced and the read ends by
    // its time-out.
    const char* empty = R"({"devices": [{"canId": 1, "type": 1}]})";
    const Case cases[] = {
        // The reply to "$?T" is the next block: its byte 40 corrupted once.
        {"one bad block", R"({"command": "$?T", "count": 1, "action": "corrupt", "byte": 40})",
         kMemoryNetwork, true, 3, 1, 0},
        {"six in a row",
         R"({"command": "$?T", "action": "corrupt", "byte": 40}, {"command": "#?T", "action": "corrupt", "byte": 40})",
         kMemoryNetwork, false, 1, 6, 0},
        {"no blocks announced", "", empty, false, 0, 0, tenSeconds},
        {"silent after the first block", R"({"command": "$?T", "action": "silent"})", kMemoryNetwork, false,
         1, 0, tenSeconds},
        {"read refused", R"({"command": "?T", "action": "refuse"})", kMemoryNetwork, false, 0, 0, 0},
        {"prepare refused", R"({"command": "?1", "action": "refuse"})", kMemoryNetwork, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows run in one fixture, so each needs an empty stream for its block count to be
        // right.
        DestroyMemStream();
        createMemStream();
        SimLine line(engine, c.network);
        line.setFaults(script(c.rules));
        // The clock runs on from row to row, so only the difference from here counts.
        const std::int64_t start = time.clock().now();
        EXPECT_EQ(read(line), c.ok);
        EXPECT_EQ(getMemStream().size(), c.streamBlocks * 126);
        EXPECT_EQ(line.countSent("#?T"), c.refusals);
        if (c.ticks > 0) {
            EXPECT_GE(time.clock().now() - start, c.ticks);
            // Besides: the pauses around the read, and the hand-moved clock may run on a little while
            // the waiting thread wakes up.
            EXPECT_LE(time.clock().now() - start, c.ticks + 60);
        }
    }
}

// The time-out as the time-out dialog stores it: a silent device ends the read after those seconds.
TEST_F(ChannelMemoryTest, AStoredTimeOutOfFiveSecondsEndsASilentReadAfterFiveSeconds) {
    // The value has to be stored before it is loaded; the loading then replaces the ten seconds
    // from SetUp.
    foundation::settings::WriteIniInteger("DOPADELAY", "SPLESENDELAY", 5);
    LoadSpLeseDelay();
    SimLine line(engine, kMemoryNetwork);
    line.setFaults(script(R"({"command": "$?T", "action": "silent"})"));
    const std::int64_t start = time.clock().now();
    EXPECT_FALSE(read(line));
    EXPECT_GE(time.clock().now() - start, platform::secondsToTicks(5));
    EXPECT_LE(time.clock().now() - start, platform::secondsToTicks(5) + 60);
}

TEST_F(ChannelMemoryTest, RadioModemFactorStretchesTheByteTimeOutToFiftySeconds) {
    foundation::settings::WriteIniBoolean("DECT", "USEDECTLINE", true);
    foundation::settings::WriteIniInteger("DECT", "TimeOutFactor", 5);
    LoadDectSettings();
    SimLine line(engine, R"({"devices": [{"canId": 1, "type": 1}]})");
    std::int64_t took = 0;
    runWithClock(time, line, [&] {
        // Taken inside the exchange, so that starting it does not count as waiting time.
        const std::int64_t start = time.clock().now();
        engine.SpTimeSenden(1, foundation::time::kInvalidTime);
        took = time.clock().now() - start;
    });
    // Ten seconds stretched by the factor 5 make 50. The factor 6 would make 60, so the upper
    // limit of 55 tells the two apart.
    EXPECT_GE(took, platform::secondsToTicks(50));
    EXPECT_LE(took, platform::secondsToTicks(55));  // not the next factor
    // The loaded radio modem settings outlive the fixture, so the line is switched off in the file
    // and loaded once more.
    foundation::settings::WriteIniBoolean("DECT", "USEDECTLINE", false);
    LoadDectSettings();
}

TEST_F(ChannelMemoryTest, CancelEndsTheReadAndKeepsTheBlocksSoFar) {
    SimLine line(engine, kMemoryNetwork);
    // The device stops after the second block; the user cancels when the window shows it.
    line.setFaults(script(R"({"command": "$?T", "from": 2, "action": "silent"})"));
    // The first acknowledgement still brings block 2 and the second gets no answer, so the
    // cancelling falls into the wait for block 3.
    window.onProgress = [&](int n) {
        if (n == 2)
            engine.cancelReadout();
    };
    const std::int64_t start = time.clock().now();
    EXPECT_FALSE(read(line));
    // Ending before the ten seconds are over shows that the cancelling ended the read and not the
    // time-out.
    EXPECT_LT(time.clock().now() - start, platform::secondsToTicks(10));
    EXPECT_EQ(getMemStream().size(), 2 * 126);
}

TEST_F(ChannelMemoryTest, RawDumpHoldsTheExchangeInOrder) {
    SimLine line(engine, kMemoryNetwork);
    line.setFaults(script(R"({"command": "$?T", "count": 1, "action": "corrupt", "byte": 40})"));
    engine.SetCreateMemFiles(true);
    // The engine has to put the separator in itself, or the dump would not be found under the
    // folder below.
    engine.SetMemFilePath(folder().chopped(1));  // without the separator
    EXPECT_TRUE(read(line));
    engine.SetCreateMemFiles(false);

    // Everything on the line from the prepare's reply on, in order, but the telegrams before "?T".
    QByteArray expected;
    bool started = false;
    // The expected dump is put together from the log of the simulated line, both directions mixed
    // as they came. It starts with the reply of the device to "?1"; the program's own "?1" and the
    // entries "note" and "+" are left out.
    for (const ixonsim::LogEntry& e : line.sim().log()) {
        if (e.kind == "?1" && !e.fromProgram)
            started = true;
        if (started && (e.kind != "?1" || !e.fromProgram) && e.kind != "note" && e.kind != "+")
            expected += e.bytes;
    }
    const QByteArray dump = readFile(folder() + "Raw_1_1.mem");
    EXPECT_EQ(dump.toHex(), expected.toHex());
    EXPECT_TRUE(dump.contains(QByteArray::fromHex("233f54b600")));  // the refusal "#?T"
}

TEST_F(ChannelMemoryTest, ClearingAChannel) {
    SimLine line(engine, kMemoryNetwork);
    bool ok = false;
    runWithClock(time, line, [&] { ok = engine.LoescheKanalSpeicher(1, 1); });
    EXPECT_TRUE(ok);
    // The whole entry of the channel must be gone, not just its contents.
    EXPECT_FALSE(line.sim().network().find(1)->memory.count(1));
    // The channel number follows the command, and the sum closes it: 25 + 31 + 01 = 57.
    EXPECT_EQ(line.sent("%1")[0].bytes.toHex(), "2531010000005700");

    // A refusal and a missing answer must both be reported as a failure; the silent device is
    // given up after the time-out, which the moved clock lets pass quickly.
    for (const char* rules :
         {R"({"command": "%1", "action": "refuse"})", R"({"command": "%1", "action": "silent"})"}) {
        line.setFaults(script(rules));
        runWithClock(time, line, [&] { ok = engine.LoescheKanalSpeicher(1, 1); });
        EXPECT_FALSE(ok) << rules;
    }
}

}  // namespace
}  // namespace logger::protocol::testing
