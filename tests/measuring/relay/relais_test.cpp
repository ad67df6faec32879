// Relays: the relay block against bytes written by hand, the id counter, alarm counting through the
// lines' relay events, and the commands at measurement start and end as the simulated instruments
// (tools/rovorasim, on a pseudo-terminal) log them.
#include "measuring/relay/relais.h"
#include "engine_on_line.h"
#include "foundation/settings/ini.h"
#include "logger/protocol/dect_settings.h"
#include "measuring/list/list_fixture.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "rovora_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace measuring::relay {
namespace {

using measuring::line::TDLine;
using measuring::testing::ListRig;

// Two relays as the layout lays them out: relay 0x00100010 at address 7, number 7, start state 2,
// run flag 1, reset at end 0, spare 5, handles 11 and 12; relay 0x00100020 at address 3, number 3,
// start state 1, reset at end 1, no handles.
QByteArray handWrittenRelays() {
    return QByteArray::fromHex(
        "ce9f10a5"
        "0200"
        "10001000"
        "0700"
        "0700"
        "00"
        "02"
        "01"
        "00"
        "05"
        "0200"
        "0b000000"
        "0c000000"
        "20001000"
        "0300"
        "0300"
        "00"
        "01"
        "00"
        "01"
        "00"
        "0000");
}

QBuffer* relayStream(QByteArray& bytes) {
    auto* b = new QBuffer(&bytes);
    b->open(QIODevice::ReadOnly);
    return b;
}

TEST(RelaisBlock, RoundTripAgainstBytesWrittenByHandAndTheIdCounter) {
    ListRig rig;
    tRelaisContainer relays;
    relays.links().lines = &rig.lines;
    const QByteArray whole = handWrittenRelays();
    QByteArray bytes = whole + "NEXT";
    bytes.insert(29, QByteArray::fromHex("0b000000"));  // handle 11 once more in the first relay
    bytes[19] = 3;                                      // ... so it lists three
    std::unique_ptr<QBuffer> in(relayStream(bytes));
    ASSERT_TRUE(relays.LoadFromFile(*in));
    EXPECT_EQ(in->read(4), "NEXT");
    ASSERT_EQ(relays.count(), 2);
    const tRelais& first = *relays.relay(0);
    EXPECT_EQ(first.RelaisID, 0x100010);
    EXPECT_EQ(first.DeviceAddress, 7);
    EXPECT_EQ(first.RelaisNumber, 7);
    EXPECT_EQ(first.StartState, 2);
    EXPECT_EQ(first.RunFlag, 1);
    EXPECT_EQ(first.ResetAtEnd, 0);
    EXPECT_EQ(first.SpareOption, 5);
    EXPECT_EQ(first.handles(), (std::vector<std::int32_t>{11, 12}));  // the repeated handle once
    EXPECT_EQ(relays.relay(1)->StartState, 1);
    EXPECT_FALSE(relays.GetNTS());

    // A relay made now has the defaults of a new one.
    const tRelais made(relays.links());
    EXPECT_EQ(made.DeviceAddress, -1);
    EXPECT_EQ(made.RelaisNumber, -1);
    EXPECT_EQ(made.ResetAtEnd, 1);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    relays.SetNTS(true);
    ASSERT_TRUE(relays.SaveToFile(out));
    EXPECT_EQ(out.data(), handWrittenRelays());
    EXPECT_FALSE(relays.GetNTS());

    // The id counter follows a loaded id above it (the next relay gets it plus one); a lower one
    // leaves it where it is (reading made one relay meanwhile).
    for (const auto& [id, next] : {std::pair{0x40000000, 0x40000001}, std::pair{0x100010, 0x40000003}}) {
        QByteArray one = QByteArray::fromHex("ce9f10a50100") +
                         QByteArray(reinterpret_cast<const char*>(&id), 4) + whole.mid(33, 11);
        std::unique_ptr<QBuffer> again(relayStream(one));
        tRelaisContainer other;
        ASSERT_TRUE(other.LoadFromFile(*again));
        EXPECT_EQ(tRelais(other.links()).RelaisID, next);
    }
}

TEST(RelaisBlock, MissingAndDamagedBlocks) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        int relays;
        qint64 position;  // -1: anywhere
    };
    const QByteArray whole = handWrittenRelays();
    const Case cases[] = {
        {"no block: the stream stays", QByteArray::fromHex("a7754aab0000"), true, 0, 0},
        {"empty block", QByteArray::fromHex("ce9f10a50000"), true, 0, 6},
        {"a count the stream cannot hold", QByteArray::fromHex("ce9f10a5ff7f") + whole.mid(6), false, 0, -1},
        {"a negative count", QByteArray::fromHex("ce9f10a5ffff") + whole.mid(6), false, 0, -1},
        {"a handle list cut short: the whole relays before it stay",
         whole.left(6) + whole.mid(29) + whole.mid(6, 20), false, 1, -1},
        {"a handle count beyond the stream",
         QByteArray::fromHex("ce9f10a50100") + whole.mid(6, 13) + QByteArray::fromHex("ff7f"), false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListRig rig;
        tRelaisContainer relays;
        relays.links().lines = &rig.lines;
        QByteArray bytes = c.bytes;
        std::unique_ptr<QBuffer> in(relayStream(bytes));
        EXPECT_EQ(relays.LoadFromFile(*in), c.ok);
        EXPECT_EQ(relays.count(), c.relays);
        if (c.position >= 0) {
            EXPECT_EQ(in->pos(), c.position);
        }
    }
}

TEST(RelaisAlarms, CountingThroughTheLinesRelayEvents) {
    ListRig rig;
    TDLine& listed = rig.add(1, 1, rig.channel());
    TDLine& other = rig.add(1, 2, rig.channel());
    tRelaisContainer relays;
    relays.links().lines = &rig.lines;
    QByteArray bytes = QByteArray::fromHex(
                           "ce9f10a50100"
                           "30001000"
                           "0700"
                           "0700"
                           "00"
                           "02"
                           "00"
                           "01"
                           "00"
                           "0200") +
                       QByteArray(reinterpret_cast<const char*>(&listed.identity().LineHandle), 4) +
                       QByteArray::fromHex("f0ffff7f");  // a handle with no line: kept, not registered
    std::unique_ptr<QBuffer> in(relayStream(bytes));
    ASSERT_TRUE(relays.LoadFromFile(*in));
    const tRelais& relay = *relays.relay(0);
    EXPECT_EQ(relay.handles().size(), 2u);

    listed.FireAllSingleRelais(1);
    listed.FireAllSingleRelais(1);
    EXPECT_EQ(relay.AlarmCount, 2);
    EXPECT_EQ(relay.RequestedState, 1);
    other.FireAllSingleRelais(1);  // not listed: nothing
    EXPECT_EQ(relay.AlarmCount, 2);
    listed.FireAllSingleRelais(0);
    EXPECT_EQ(relay.RequestedState, 1);
    listed.FireAllSingleRelais(0);
    listed.FireAllSingleRelais(0);
    EXPECT_EQ(relay.AlarmCount, 0);
    EXPECT_EQ(relay.RequestedState, 2);

    // A new document frees the relay, which leaves its lines.
    relays.Neu();
    listed.FireAllSingleRelais(1);  // would reach a freed relay otherwise
    EXPECT_EQ(relays.count(), 0);
}

// --- the commands on the instrument bus ---

class RelaisCommands : public logger::protocol::testing::InstrumentSetupTest {
protected:
    void SetUp() override {
        InstrumentSetupTest::SetUp();
        testsupport::coreApp();
        logger::protocol::LoadDectSettings();
        platform::setTickClock(&shortTicks);
    }
    void TearDown() override {
        if (engineLine)
            engineLine->engine.SetOpen(false);
        engineLine.reset();
        platform::setTickClock(nullptr);
        InstrumentSetupTest::TearDown();
    }
    void open(const logger::protocol::testing::RovoraProcess& peer) {
        logger::protocol::testing::nameSerialLink(peer.ptyPath());
        engineLine = std::make_unique<logger::protocol::testing::EngineOnLine>();
        engineLine->engine.useMeasurementSetup(set.get(), &cycle);
        engineLine->engine.SetOpen(true);
        ASSERT_TRUE(engineLine->engine.getOpen()) << engineLine->manager.lastErrorText().toStdString();
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
    std::unique_ptr<logger::protocol::testing::EngineOnLine> engineLine;
};

TEST_F(RelaisCommands, SetOrResetAtTheStartResetAtTheEndAndRelayTwelveSendsNothing) {
    logger::protocol::testing::RovoraProcess peer(
        logger::protocol::testing::RovoraRoute::SocatPty,
        R"({"commands": ["R0?", "R-0?"], "instruments": [{"address": 7}, {"address": 3}, {"address": 4}]})");
    ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
    open(peer);
    ListRig rig;
    tRelaisContainer relays;
    QStringList traced;
    relays.links().lines = &rig.lines;
    relays.links().schalteRelais = [this](std::int16_t address, const QString& command) {
        return engineLine->engine.SchalteRelais(address, command);
    };
    relays.links().trace = [&](const QString& line) { traced << line; };
    // Relay 7 at address 7 (start state 2, no reset at end), relay 3 at address 3 (start state 1,
    // reset at end), relay 12 at address 4.
    QByteArray bytes = handWrittenRelays();
    bytes[4] = 3;
    bytes += QByteArray::fromHex(
        "40001000"
        "0400"
        "0c00"
        "00"
        "01"
        "00"
        "01"
        "00"
        "0000");
    std::unique_ptr<QBuffer> in(relayStream(bytes));
    ASSERT_TRUE(relays.LoadFromFile(*in));

    relays.StartMessung();
    relays.BeendeMessung();
    const std::vector<QString> sent = peer.commands();
    EXPECT_EQ(QStringList(sent.begin(), sent.end()).join(u' '), "G07 R-07 G03 R03 G03 R-03");
    EXPECT_EQ(relays.relay(0)->RunFlag, 0);
    ASSERT_EQ(traced.size(), 2);  // relay 12 at the start and at the end
    EXPECT_TRUE(traced[0].contains("12"));
}

}  // namespace
}  // namespace measuring::relay
