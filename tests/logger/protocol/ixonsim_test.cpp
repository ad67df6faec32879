// The simulated logger network itself: its answers against bytes written out by hand, its pacing, its
// fault script and its log. Later tests trust it as the other end of the line, so it is checked on
// its own first, without the program's telegram code.
#include "ixonsim/simulator.h"
#include "ixonsim/wire.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTemporaryDir>

namespace ixonsim {
namespace {

QByteArray hexBytes(const char* h) {
    return QByteArray::fromHex(h);
}

Network network(const char* json, QString* error = nullptr) {
    auto n = Network::fromJson(QJsonDocument::fromJson(json).object(), {}, error);
    return n ? *n : Network{};
}

const char* kTwoLoggers = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
        {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
    {"canId": 291, "type": 10, "channels": [
        {"channel": 3, "loggingMode": 1, "storageMode": 1, "value": 65520, "step": 1}]},
    {"canId": 49, "type": 3, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 5}]}]})";

// Feeds a telegram at time t and returns everything the simulator sends for it.
QByteArray exchange(Simulator& sim, const QByteArray& telegram, std::int64_t t = 0) {
    sim.receive(telegram, t);
    return sim.takeDue(t + 10'000'000);
}

TEST(IxonSim, AnswersTheTelegramsOfThisProtocolWithHandWrittenBytes) {
    struct Case {
        const char* what;
        const char* sent;
        const char* answer;
    };
    const Case cases[] = {
        {"two-channel logger, all three values of both channels", "3f4e010000008e00",
         "243f4eb100000064002c01c800e80344020000b80bd0079a01"},
        {"eight-channel logger, channel 3 of id 0x123", "3f4e3323010000e400", "243f4eb1000000f0ffef01"},
        {"id whose low byte is a channel digit", "3f4e31000000be00", "243f4eb100000005000500"},
        {"short query to an eight-channel logger is refused", "3f4e23010000b100", "233f4eb000"},
        {"bus scan", "26537900",
         "2426539d00"
         "26530100017b00"
         "2653310003ad00"
         "265323010aa700"
         "245345bc00"},
        {"presence of a device", "3f5a0000010000009a00", "243f5abd003f5a019a00"},
        {"presence of an absent device", "3f5a000009000000a200", ""},
        {"clock", "265418021d173b3b3e01", "2426549e00"},
        {"clock with month 13", "2654180d01000000a000", "2326549d00"},
        {"heartbeat", "26486e00", "2426489200"},
        {"probe", "210d", "4f4b0d"},
        {"wake-up", "2b", ""},
    };
    for (const Case& c : cases) {
        Simulator sim(network(kTwoLoggers));
        EXPECT_EQ(exchange(sim, hexBytes(c.sent)).toHex(), QByteArray(c.answer)) << c.what;
    }
}

TEST(IxonSim, ValuesFollowTheImageAndTheirSource) {
    Simulator sim(network(kTwoLoggers));
    Device* d = sim.network().find(291);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->loggingMode(3), 1);
    EXPECT_EQ(static_cast<unsigned char>(d->image[96 + 80 * 3 + 56]), 1);  // storage mode in the image
    const QByteArray query = hexBytes("3f4e3323010000e400");
    EXPECT_EQ(exchange(sim, query, 0).mid(7, 2).toHex(), "f0ff");
    EXPECT_EQ(exchange(sim, query, 1'000'000).mid(7, 2).toHex(), "f1ff");  // step 1 per reply

    d->setLoggingMode(3, 0);
    EXPECT_EQ(exchange(sim, query, 2'000'000).toHex(), "243f4eb100");  // nothing logged
}

TEST(IxonSim, PacesItsOutputAtTheBaudRate) {
    Options o;
    o.baud = 9600;
    o.turnaroundUs = 5'000;
    Simulator sim(network(kTwoLoggers), o);
    sim.receive(hexBytes("3f4e010000008e00"), 1'000'000);
    // 25 bytes of 10 bits at 9600 baud: 26.04 ms after the turnaround.
    EXPECT_EQ(*sim.nextDueUs(), 1'000'000 + 5'000 + 1'042);
    EXPECT_EQ(sim.takeDue(1'000'000 + 5'000 + 26'041).size(), 24);
    EXPECT_EQ(sim.takeDue(1'000'000 + 5'000 + 26'042).size(), 1);
    const LogEntry& reply = sim.log().back();
    EXPECT_FALSE(reply.fromProgram);
    EXPECT_EQ(reply.endUs - reply.startUs, 26'042);  // the wire time of the whole reply

    // A telegram that arrives while the line is still busy is answered after the earlier reply.
    sim.receive(hexBytes("26486e00"), 2'000'000);
    sim.receive(hexBytes("26486e00"), 2'000'001);
    const auto hb = framesOf(sim.log(), false, "&H");
    ASSERT_EQ(hb.size(), 2u);
    EXPECT_GE(hb[1].startUs, hb[0].endUs);
}

TEST(IxonSim, FaultScriptShapesTheReplies) {
    struct Case {
        const char* what;
        const char* rule;
        const char* answer;
    };
    const char* full = "243f4eb100000064002c01c800e80344020000b80bd0079a01";
    const Case cases[] = {
        {"silent", R"({"command": "?N", "action": "silent"})", ""},
        {"cut", R"({"command": "?N", "action": "cut", "keep": 7})", "243f4eb1000000"},
        {"corrupt", R"({"command": "?N", "action": "corrupt", "byte": 8, "xor": 1})",
         "243f4eb100000065002c01c800e80344020000b80bd0079a01"},
        {"refuse", R"({"command": "?N", "action": "refuse"})", "233f4eb000"},
        {"noise and extra",
         R"({"command": "*", "action": "noise", "bytes": "ff00"}, {"action": "extra", "bytes": "55"})",
         "ff00243f4eb100000064002c01c800e80344020000b80bd0079a0155"},
        // Every measured word 100 lower, the sums of both groups made anew.
        {"shift", R"({"command": "?N", "action": "shift", "words": -100})",
         "243f4eb10000000000c80064008403b3010000540b6c07d200"},
        {"other id untouched", R"({"command": "?N", "canId": 2, "action": "silent"})", full},
        {"other command untouched", R"({"command": "&H", "action": "silent"})", full},
    };
    for (const Case& c : cases) {
        Simulator sim(network(kTwoLoggers));
        QString error;
        auto script = FaultScript::fromJson(
            QJsonDocument::fromJson(QByteArray(R"({"faults": [)") + c.rule + "]}").object(), &error);
        ASSERT_TRUE(script) << c.what << ": " << error.toStdString();
        sim.setFaults(*script);
        EXPECT_EQ(exchange(sim, hexBytes("3f4e010000008e00")).toHex(), QByteArray(c.answer)) << c.what;
    }
}

TEST(IxonSim, FaultWindowCountsMatchingTelegrams) {
    Simulator sim(network(kTwoLoggers));
    sim.setFaults(*FaultScript::fromJson(
        QJsonDocument::fromJson(R"({"faults": [{"command": "?N", "from": 2, "count": 2, "action": "silent"},
                                               {"command": "?N", "from": 5, "action": "delay", "ms": 3000}]})")
            .object(),
        nullptr));
    std::vector<bool> answered;
    for (int i = 0; i < 4; ++i)
        answered.push_back(!exchange(sim, hexBytes("3f4e010000008e00"), i * 1'000'000).isEmpty());
    EXPECT_EQ(answered, (std::vector<bool>{true, false, false, true}));
    sim.receive(hexBytes("3f4e010000008e00"), 10'000'000);
    EXPECT_GE(*sim.nextDueUs(), 13'000'000);
}

TEST(IxonSim, FindsTelegramsBehindJunkAndDropsStalePieces) {
    Options o;
    o.resyncGapUs = 50'000;
    Simulator sim(network(kTwoLoggers), o);
    // Line noise, then a heartbeat: the noise is logged as junk and the heartbeat answered.
    EXPECT_EQ(exchange(sim, hexBytes("00ff5526486e00")).toHex(), "2426489200");
    EXPECT_EQ(framesOf(sim.log(), true, "junk").size(), 1u);
    // A lone "&" that never completes does not swallow the next telegram.
    sim.receive(hexBytes("26"), 1'000'000);
    EXPECT_EQ(exchange(sim, hexBytes("26486e00"), 2'000'000).toHex(), "2426489200");
    // A telegram with a wrong sum is not answered, or refused when so configured.
    EXPECT_EQ(exchange(sim, hexBytes("26486e01"), 3'000'000).toHex(), "");
    o.refuseBadChecksum = true;
    Simulator strict(network(kTwoLoggers), o);
    EXPECT_EQ(exchange(strict, hexBytes("26486e01")).toHex(), "2326489100");
}

TEST(IxonSim, ImageFileIsWhatTheDeviceAnswersFrom) {
    QTemporaryDir dir;
    QByteArray image(721, '\0');
    image[250 + 117 * 2 + 52] = 1;  // channel 2 logs ...
    image[250 + 117 * 2 + 59] = 6;  // ... minimum and maximum
    QFile f(dir.filePath("logger.img"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(image);
    f.close();
    auto n = Network::fromJson(
        QJsonDocument::fromJson(R"({"devices": [{"canId": 7, "type": 2, "image": "logger.img",
        "channels": [{"channel": 2, "min": 1, "max": 2}]}]})")
            .object(),
        dir.path(), nullptr);
    ASSERT_TRUE(n);
    Simulator sim(*n);
    // "?N" for id 7: min and max of channel 2 only (E = 13).
    EXPECT_EQ(exchange(sim, QByteArray::fromHex("3f4e070000009400")).toHex(), "243f4eb1000000010002000300");
}

TEST(IxonSim, FixtureErrorsAreClear) {
    QTemporaryDir dir;
    QFile img(dir.filePath("short.img"));
    ASSERT_TRUE(img.open(QIODevice::WriteOnly));
    img.write(QByteArray(100, '\0'));
    img.close();
    QString error;
    EXPECT_FALSE(Network::fromJson(
        QJsonDocument::fromJson(R"({"devices": [{"canId": 1, "image": "short.img"}]})").object(), dir.path(),
        &error));
    EXPECT_TRUE(error.contains("100 bytes")) << error.toStdString();
    EXPECT_FALSE(Network::fromJson(
        QJsonDocument::fromJson(R"({"devices": [{"canId": 1}, {"canId": 1}]})").object(), {}, &error));
    EXPECT_TRUE(error.contains("twice"));
    EXPECT_FALSE(Network::fromJson(
        QJsonDocument::fromJson(R"({"devices": [{"canId": 1, "channels": [{"channel": 3}]}]})").object(), {},
        &error));
    EXPECT_FALSE(FaultScript::fromJson(
        QJsonDocument::fromJson(R"({"faults": [{"action": "explode"}]})").object(), &error));
    EXPECT_TRUE(error.contains("explode"));
}

}  // namespace
}  // namespace ixonsim

namespace ixonsim {
namespace {

// Block transfers by hand: every telegram's sum and every block's CRC, also where the program does
// not look (heads, the CRC telegram).
TEST(IxonSim, BlockTransfersByHand) {
    Simulator sim(network(R"({"devices": [{"canId": 50, "type": 7},
        {"canId": 1, "type": 1, "channels": [{"channel": 1, "memory": "0102"}]}]})"));
    auto x = [&](const char* sent) { return exchange(sim, QByteArray::fromHex(sent)).toHex(); };
    const QByteArray zeroBlock = QByteArray(79, '\0').toHex() + QByteArray(47, char(0xFF)).toHex();
    EXPECT_EQ(x("3f4332000000b400"), "243f43a6003f4300008200");  // "?C": CRC of 39 zero bytes
    EXPECT_EQ(x("3f4532000000b600"), "243f45a8003f450701008c00" + zeroBlock + "65fa");
    EXPECT_EQ(x("233f45a700"), zeroBlock + "65fa");  // "#": the same block again
    EXPECT_EQ(x("243f45a800"), "");                  // "$" after the last block: done
    EXPECT_EQ(x("3f31010000007100"), "243f319400");  // "?1"
    EXPECT_EQ(x("3f540000000000009300"),
              "243f54b7003f5401010095000102" + QByteArray(124, char(0xFF)).toHex() + "07f8");
    EXPECT_EQ(x("243f54b700"), "");
    EXPECT_EQ(x("2532010000005800"), "2425327b002425327b00");  // "%2": memory cleared

    // A write: "%E" with the size, sixteen "%R" of which the last gets the block's verdict.
    EXPECT_EQ(x("25454f0032000000eb00"), "2425458e002425458e00");
    QByteArray block(126, '\0');
    for (int i = 0; i < 79; ++i)
        block[i] = char(i + 1);
    block.replace(79, 47, QByteArray(47, char(0xFF)));
    appendU16(block, crc16(block));
    for (int i = 0; i < 16; ++i) {
        const QByteArray answer = exchange(sim, withSum("%R" + block.mid(i * 8, 8))).toHex();
        EXPECT_EQ(answer, i < 15 ? "2425529b00" : "2425529b002425529b00") << i;
    }
    EXPECT_EQ(sim.network().find(50)->image, block.left(79));
}

}  // namespace
}  // namespace ixonsim
