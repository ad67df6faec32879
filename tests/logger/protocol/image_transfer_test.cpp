// Image read, write and CRC query against the simulated network in-process, on the hand-moved tick
// clock: each image kind written into the simulated device and read back, the write progress, and
// the fault table of the block transfers.
#include "foundation/settings/program_dir_fixture.h"
#include "ixonsim/wire.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "sim_line_support.h"
#include "wire_bytes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace logger::protocol::testing {
namespace {

using images::ImageKind;

const char* kImageNetwork = R"({"devices": [
    {"canId": 1, "type": 1}, {"canId": 291, "type": 10}, {"canId": 40, "type": 30},
    {"canId": 50, "type": 7}, {"canId": 60, "type": 6}]})";

// An image of the kind with a pattern, and "°C" in the unit fields where the kind has them.
std::unique_ptr<images::TIxon200> imageOf(ImageKind kind, int seed = 0) {
    auto image = images::createImage(kind);
    auto data = image->getEEPromData();
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 13 + seed);
        if (data[i] == kProgramDegree || data[i] == kDeviceDegree)
            data[i] = 0x41;
    }
    if (kind == ImageKind::Ixon200) {
        data[381] = kProgramDegree;
        data[382] = 'C';
    }
    if (kind == ImageKind::Ixon208) {
        data[190] = kProgramDegree;
        data[191] = 'C';
    }
    return image;
}

struct Device {
    std::int32_t canId;
    std::uint8_t type;
    ImageKind kind;
};
const Device kDevices[] = {{1, 1, ImageKind::Ixon200},
                           {291, 10, ImageKind::Ixon208},
                           {40, 30, ImageKind::CanDisplay},
                           {50, 7, ImageKind::GroupActuator}};

class ImageTransferTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        LoadDectSettings();
    }
    template <class Work>
    auto run(SimLine& line, Work work) {
        decltype(work()) result{};
        runWithClock(time, line, [&] { result = work(); });
        return result;
    }
    bool write(SimLine& line, std::int32_t canId, const images::TIxon200& image) {
        packImage(image, engine.blockBuffer());
        return run(line, [&] { return engine.IxonSendE2(canId, image); });
    }
    // The faults as the JSON list of rules.
    static QByteArray script(const char* rules) { return QByteArray(R"({"faults": [)") + rules + "]}"; }

    ManualTime time;
    TTransfer engine;
};

TEST_F(ImageTransferTest, EachKindWrittenAndReadBackGivesTheSameBytesAndTheDeviceReportsItsCrc) {
    SimLine line(engine, kImageNetwork);
    for (const Device& d : kDevices) {
        SCOPED_TRACE(d.canId);
        const auto image = imageOf(d.kind, d.canId);
        ASSERT_TRUE(write(line, d.canId, *image));
        // The device holds its own form: the degree sign as 0xDF.
        QByteArray expected = bytesOf(image->getEEPromData());
        if (d.kind == ImageKind::Ixon200)
            expected[381] = char(kDeviceDegree);
        if (d.kind == ImageKind::Ixon208)
            expected[190] = char(kDeviceDegree);
        EXPECT_EQ(line.sim().network().find(d.canId)->image.toHex(), expected.toHex());

        engine.blockBuffer().clear();
        ASSERT_TRUE(run(line, [&] { return engine.IxonQueryE2(d.canId, d.type); }));
        const auto back = unpackImage(d.kind, engine.blockBuffer());
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(back->getEEPromData()), bytesOf(image->getEEPromData()));

        std::uint16_t crc = 1;
        TTransfer::CrcAnswer answer{};
        run(line, [&] { return (answer = engine.queryImageCrc(d.canId, imageCrc(*image), crc)), 0; });
        EXPECT_EQ(answer, TTransfer::CrcAnswer::Same);
        EXPECT_EQ(crc, imageCrc(*image));
    }
    // The program acknowledges every block of a read, the last one too: 6 + 10 + 4 + 1.
    EXPECT_EQ(line.countSent("$?E"), 21u);
    EXPECT_EQ(line.countSent("#?E"), 0u);
}

TEST_F(ImageTransferTest, CanDisplayWriteReportsEveryStep) {
    SimLine line(engine, kImageNetwork);
    std::vector<int> steps;
    engine.setImageProgress([&](TTransfer&, int step) { steps.push_back(step); });
    ASSERT_TRUE(write(line, 40, *imageOf(ImageKind::CanDisplay)));
    std::vector<int> expected;
    for (int i = 1; i <= 64; ++i)
        expected.push_back(i);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(line.countSent("%R"), 64u);
    EXPECT_EQ(line.sent("%E")[0].bytes.toHex(), "2545f301280000008601");
}

TEST_F(ImageTransferTest, ReadFaultTable) {
    struct Case {
        const char* what;
        const char* rules;
        bool ok;
        std::size_t refusals;
        std::int64_t minTicks;  // the read lasts at least this long on the tick clock
    };
    const std::int64_t tenSeconds = platform::secondsToTicks(10);
    const Case cases[] = {
        {"bad block CRC once", R"({"command": "?E", "count": 1, "action": "badcrc"})", true, 1, 0},
        {"bad CRC in the second block, once",
         R"({"command": "$?E", "count": 1, "action": "corrupt", "byte": 30})", true, 1, 0},
        {"bad block CRC always",
         R"({"command": "?E", "action": "badcrc"}, {"command": "#?E", "action": "badcrc"})", false, 0,
         tenSeconds},
        {"cut in the third block", R"({"command": "$?E", "from": 2, "action": "cut", "keep": 50})", false, 0,
         tenSeconds},
        {"silent after two blocks", R"({"command": "$?E", "from": 2, "action": "silent"})", false, 0,
         tenSeconds},
        {"wrong type code in the head", R"({"command": "?E", "action": "wrongtype"})", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kImageNetwork);
        line.sim().network().find(1)->image = bytesOf(imageOf(ImageKind::Ixon200)->getEEPromData());
        line.setFaults(script(c.rules));
        const std::int64_t start = time.clock().now();
        EXPECT_EQ(run(line, [&] { return engine.IxonQueryE2(1, 1); }), c.ok);
        const std::int64_t took = time.clock().now() - start;
        EXPECT_GE(took, c.minTicks);
        if (c.ok) {
            EXPECT_EQ(line.countSent("#?E"), c.refusals);
            EXPECT_TRUE(MoveBlocksToPEEpromdata(engine.blockBuffer()));
        } else {
            EXPECT_LE(took, c.minTicks + 60);  // the clock may run on a little while the waiter wakes
            EXPECT_FALSE(MoveBlocksToPEEpromdata(engine.blockBuffer()));  // half a buffer is no image
        }
        if (std::string(c.what) == "bad block CRC always") {
            EXPECT_GE(line.countSent("#?E"), 6u);
        }
    }
}

TEST_F(ImageTransferTest, ACutReadLeavesTheStoredImageAndItsFileAsTheyWere) {
    SimLine line(engine, kImageNetwork);
    line.sim().network().find(1)->image = bytesOf(imageOf(ImageKind::Ixon200, 5)->getEEPromData());
    std::unique_ptr<images::TIxon200> stored = imageOf(ImageKind::Ixon200, 9);
    const QString file = folder() + "device.ixc";
    writeFile(file, bytesOf(stored->getEEPromData()));
    const QByteArray before = bytesOf(stored->getEEPromData());

    line.setFaults(script(R"({"command": "$?E", "from": 3, "action": "cut", "keep": 20})"));
    const bool ok = run(line, [&] { return engine.IxonQueryE2(1, 1); });
    EXPECT_FALSE(ok);
    // The callers' rule: store and save what unpacking gives, and only that.
    if (auto fresh = MoveBlocksToPEEpromdata(engine.blockBuffer())) {
        stored = std::move(fresh);
        writeFile(file, bytesOf(stored->getEEPromData()));
    }
    EXPECT_EQ(bytesOf(stored->getEEPromData()), before);
    EXPECT_EQ(readFile(file), before);
}

TEST_F(ImageTransferTest, WriteFaultTableEndsFalseAfterThreeAttempts) {
    struct Case {
        const char* what;
        const char* rules;
        std::size_t announcements;
        bool progressRed;      // step -1 reported
        bool deviceUnchanged;  // no block reached the device's image
    };
    const Case cases[] = {
        {"refused write", R"({"command": "%E", "action": "refuse"})", 3, false, true},
        {"silent device", R"({"command": "%E", "action": "silent"})", 3, false, true},
        {"every telegram refused", R"({"command": "%R", "action": "refuse"})", 3, false, true},
        {"silent in the middle of a block", R"({"command": "%R", "from": 5, "action": "silent"})", 3, true,
         true},
        // The block's verdict turned from "$" into "#" ("$" ^ "#" = 7) every time.
        {"block verdict always refused", R"({"command": "%R", "action": "corrupt", "byte": 6, "xor": 7})", 3,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kImageNetwork);
        const QByteArray deviceBefore = line.sim().network().find(50)->image;
        std::vector<int> steps;
        engine.setImageProgress([&](TTransfer&, int step) { steps.push_back(step); });
        line.setFaults(script(c.rules));
        EXPECT_FALSE(write(line, 50, *imageOf(ImageKind::GroupActuator)));
        EXPECT_EQ(line.countSent("%E"), c.announcements);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), -1) > 0, c.progressRed);
        if (c.deviceUnchanged) {
            EXPECT_EQ(line.sim().network().find(50)->image, deviceBefore);
        }
    }
}

TEST_F(ImageTransferTest, BlockRefusedOnceIsSentAgain) {
    SimLine line(engine, kImageNetwork);
    // The device finds the first block's CRC wrong once.
    line.setFaults(script(R"({"command": "%R", "from": 16, "count": 1, "action": "badcrc"})"));
    const auto image = imageOf(ImageKind::GroupActuator);
    ASSERT_TRUE(write(line, 50, *image));
    EXPECT_EQ(line.countSent("%R"), 32u);
    EXPECT_EQ(line.sim().network().find(50)->image, bytesOf(image->getEEPromData()));
}

// Refusals during a write of a two-channel image (6 blocks of 16 "%R"). A block refused by its verdict
// is sent again; one count of refusals holds for the whole sending, so the third refused block ends
// the attempt, and the next attempt writes the image. A telegram refused three times gives up its
// block: its verdict never comes, and the attempt ends.
TEST_F(ImageTransferTest, RefusalTable) {
    struct Case {
        const char* what;
        const char* rules;
        std::size_t announcements;
        std::size_t telegrams;  // "%R" sent in all attempts
    };
    const Case cases[] = {
        // Blocks 1 and 2 refused once: 16 telegrams more, in one attempt.
        {"two blocks refused once each",
         R"({"command": "%R", "from": 16, "count": 1, "action": "badcrc"},
            {"command": "%R", "from": 48, "count": 1, "action": "badcrc"})",
         1, 8 * 16},
        // Blocks 1, 2 and 3 refused once: the attempt ends at block 3's refusal (5 blocks sent);
        // the second attempt writes all six.
        {"three blocks refused once each",
         R"({"command": "%R", "from": 16, "count": 1, "action": "badcrc"},
            {"command": "%R", "from": 48, "count": 1, "action": "badcrc"},
            {"command": "%R", "from": 80, "count": 1, "action": "badcrc"})",
         2, 5 * 16 + 6 * 16},
        // Telegram 3 of block 1 refused twice: sent a third time, the write goes on.
        {"a telegram refused twice", R"({"command": "%R", "from": 3, "count": 2, "action": "refuse"})", 1,
         6 * 16 + 2},
        // Telegram 3 of block 1 refused three times: the block is given up after 2 + 3 telegrams;
        // the second attempt writes all six blocks.
        {"a telegram refused three times", R"({"command": "%R", "from": 3, "count": 3, "action": "refuse"})",
         2, 5 + 6 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLine line(engine, kImageNetwork);
        line.setFaults(script(c.rules));
        const auto image = imageOf(ImageKind::Ixon200, 7);
        ASSERT_TRUE(write(line, 1, *image));
        EXPECT_EQ(line.countSent("%E"), c.announcements);
        EXPECT_EQ(line.countSent("%R"), c.telegrams);
        QByteArray expected = bytesOf(image->getEEPromData());
        expected[381] = char(kDeviceDegree);
        EXPECT_EQ(line.sim().network().find(1)->image.toHex(), expected.toHex());
    }
}

TEST_F(ImageTransferTest, CrcQueryAnswers) {
    SimLine line(engine, kImageNetwork);
    const auto image = imageOf(ImageKind::Ixon200);
    line.sim().network().find(1)->image = QByteArray(721, '\0');
    const std::uint16_t zeroCrc = ixonsim::crc16(QByteArray(601, '\0'));
    struct Case {
        const char* what;
        const char* rules;
        std::uint16_t expected;
        bool result;
        std::uint16_t crc;
        TTransfer::CrcAnswer answer;
    };
    const Case cases[] = {
        {"same", "", zeroCrc, true, zeroCrc, TTransfer::CrcAnswer::Same},
        {"differs", "", std::uint16_t(zeroCrc + 1), false, zeroCrc, TTransfer::CrcAnswer::Differs},
        {"silent", R"({"command": "?C", "action": "silent"})", 7, true, 0, TTransfer::CrcAnswer::NoAnswer},
        {"refused", R"({"command": "?C", "action": "refuse"})", 7, true, 0, TTransfer::CrcAnswer::NoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.setFaults(script(c.rules));
        std::uint16_t crc = 99;
        EXPECT_EQ(run(line, [&] { return engine.QueryCRC16(1, c.expected, crc); }), c.result);
        EXPECT_EQ(crc, c.crc);
        EXPECT_EQ(run(line, [&] { return engine.queryImageCrc(1, c.expected, crc); }), c.answer);
    }
    EXPECT_EQ(line.sent("?C")[0].bytes.toHex(), "3f430100000083" + QByteArray("00"));
}

}  // namespace
}  // namespace logger::protocol::testing
