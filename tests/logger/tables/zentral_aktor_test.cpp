// Central and group actuators and the particle pump against the simulated network in-process: the
// switching rule, deferral to the end of a cycle, the telegrams' bytes, a lost switch sent again, the
// groups the loggers' channels ask for, and the heartbeat that keeps the actuator from its own alarm.
#include "logger/tables/zentral_aktor.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/services.h"
#include "logger/tables/ixon_array.h"

#include "../protocol/sim_line_support.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

using protocol::testing::ManualTime;
using protocol::testing::runWithClock;
using protocol::testing::SimLine;

// Device 500 is the central actuator the fixture registers, 1 a logger with two channels and 291
// the device with the particle pump.
const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1}, {"canId": 291, "type": 10},
                                       {"canId": 500, "type": 6}]})";

// Keeps the log lines so that a test can look for the message about a switch that failed.
class CapturedLog : public TextLog {
public:
    void LogfileAdd(const QString& line) override { lines << line; }
    QStringList lines;
};

// The manager and both service tables are global and outlive each test, so the fixture fills them
// in SetUp and empties them in TearDown, before its own members go away.
class ActuatorTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        protocol::LoadDectSettings();
        networkServices() = {};
        networkServices().engine = &engine;
        loggerServices().textLog = &log;
        // The manager is one object for the whole process, so actuators from an earlier test are
        // dropped first.
        manager().clearForTesting();
        // The first hook is asked before sending and answers whether the connection could be made
        // active; tests clear attachable to make it refuse. The second has nothing to restore.
        manager().setViewHooks({[this](const tIxonArray&, std::int32_t& previous) {
                                    previous = -1;
                                    ++attached;
                                    return attachable;
                                },
                                [](std::int32_t) {}});
        // Without this the manager sends nothing, not even forced commands.
        manager().HangOn();
        network.addCanID(500, 6);
        manager().AddForIxonArray(network);
    }
    void TearDown() override {
        manager().HangOff();
        manager().clearForTesting();
        loggerServices().textLog = nullptr;
        networkServices() = {};
        ProgramDirTest::TearDown();
    }
    static TZAManager& manager() { return aZentralAktor(); }
    void onClock(const std::function<void()>& work) { runWithClock(time, line, work); }
    // Adds up the four switching commands. Heartbeats and supervision times are other commands and
    // do not disturb the count.
    std::size_t switches() const {
        std::size_t n = 0;
        for (const char* k : {"&B", "&G", "&R", "&L"})
            n += line.countSent(k);
        return n;
    }
    tZentralAktor& central() { return *manager().ZAForIxonArray(network); }

    ManualTime time;
    protocol::TTransfer engine;
    SimLine line{engine, kNetwork};
    CapturedLog log;
    tIxonArray network;
    bool attachable = true;
    int attached = 0;
};

// The constructor itself throws, so aZentralAktor() is the way to the one manager, and it answers
// the same object each time.
TEST_F(ActuatorTest, OnlyTheManagerAccessorCreatesTheManager) {
    EXPECT_THROW(TZAManager(), eZentralAktorError);
    EXPECT_EQ(&aZentralAktor(), &aZentralAktor());
}

// Runs all 4 × 3 pairs of known status and requested command without force. From status 0 only the
// alarm goes out, from 1 reset and mute, from 2 only the reset.
TEST_F(ActuatorTest, SwitchingRuleTable) {
    // Per status: which of reset, alarm and mute are sent.
    const std::array<std::array<bool, 3>, 4> sends = {
        {{false, true, false}, {true, false, true}, {true, false, false}, {true, true, false}}};
    for (std::uint8_t status = 0; status < 4; ++status)
        for (std::uint8_t command = 0; command < 3; ++command) {
            // Set anew for every pair, since a command that went out has changed the status.
            central().setAktorStatus(status);
            const std::size_t before = switches();
            onClock([&] { central().SendRelaisBefehl(command, false); });
            const bool sent = switches() > before;
            EXPECT_EQ(sent, sends[status][command]) << int(status) << " " << int(command);
            // A suppressed command must leave the status alone, or the next decision would rest on
            // a switch that did not happen.
            EXPECT_EQ(central().status(), sent ? command : status);
        }
    // With force everything goes out.
    central().setAktorStatus(aktor::kAlarm);
    // An alarm on top of an alarm is one of the suppressed pairs above, so this telegram can only
    // come from force.
    const std::size_t before = switches();
    onClock([&] { central().SendRelaisBefehl(aktor::kAlarm, true); });
    EXPECT_EQ(switches(), before + 1);
}

TEST_F(ActuatorTest, TelegramBytesAtTheSimulator) {
    network.addCanID(1, 1);
    auto group = std::make_shared<tZentralAktor>(network, manager(), 5);
    onClock([&] {
        central().SendRelaisBefehl(aktor::kAlarm, true);
        central().SendRelaisBefehl(aktor::kReset, true);
        central().SendRelaisBefehl(aktor::kMute, true);
        group->SendRelaisBefehl(aktor::kAlarm, true);
        group->SendRelaisBefehl(aktor::kMute, true);
        manager().sendAlarmzeitTeleFuerAlle(60);
    });
    // Each telegram ends in the 16-bit sum of its bytes, low byte first: 26 + 42 = 68, sent as 68
    // 00.
    EXPECT_EQ(line.sent("&B")[0].bytes.toHex(), "26426800");
    // Reset and mute share the command &R and differ in the byte after it, 00 or 01, which also
    // moves the sum from 78 to 79.
    EXPECT_EQ(line.sent("&R")[0].bytes.toHex(), "2652007800");
    EXPECT_EQ(line.sent("&R")[1].bytes.toHex(), "2652017900");
    // A group telegram carries its group number, here 05, and the group has a command of its own
    // for mute, &L.
    EXPECT_EQ(line.sent("&G")[0].bytes.toHex(), "2647057200");
    EXPECT_EQ(line.sent("&L")[0].bytes.toHex(), "264c057700");
    // 60 seconds go out as 60000 ms, which is EA60 hex and so 60 EA 00 00 on the line. The bytes
    // add up to 1CA, sent as CA 01.
    EXPECT_EQ(line.sent("&Z")[0].bytes.toHex(), "265a60ea0000ca01");
    // The last central command was mute, so the simulator ends in state 2. The group ends in 0,
    // because its alarm was followed by &L.
    EXPECT_EQ(line.sim().network().centralState, 2);
    EXPECT_EQ(line.sim().network().groupStates.at(5), 0);
    EXPECT_EQ(line.sim().network().supervisionMs, 60000);
}

TEST_F(ActuatorTest, AlarmAndResetInOneCycleSendOnlyTheResetAfterIt) {
    // From here until AfterCycle requests are only remembered.
    manager().BeforeCycle();
    onClock([&] {
        central().SendRelaisBefehl(aktor::kAlarm, false);
        central().SendRelaisBefehl(aktor::kReset, false);
    });
    EXPECT_EQ(switches(), 0u);
    // One command is kept, and the later request replaces the earlier one.
    EXPECT_EQ(central().deferredCommand(), aktor::kReset);
    onClock([&] { manager().AfterCycle(); });
    EXPECT_EQ(line.countSent("&R"), 1u);
    // The alarm was overtaken within the cycle, so it must not reach the line at all, not even
    // ahead of the reset.
    EXPECT_EQ(line.countSent("&B"), 0u);
    EXPECT_EQ(central().status(), aktor::kReset);
    EXPECT_EQ(central().deferredCommand(), aktor::kUndetermined);
}

TEST_F(ActuatorTest, NothingGoesOutWhileUnhooked) {
    // No cycle is open, so nothing is merely deferred here. Even the forced alarm stays unsent.
    manager().HangOff();
    onClock([&] {
        central().SendRelaisBefehl(aktor::kAlarm, true);
        manager().SendeFuerAlle(aktor::kReset);
    });
    EXPECT_EQ(switches(), 0u);
}

TEST_F(ActuatorTest, ASwitchThatDidNotArriveIsSentAgainAtTheNextRequest) {
    // With a count of 1 only the first &B goes unanswered, and the second attempt gets through.
    line.setFaults(R"({"faults": [{"command": "&B", "count": 1, "action": "silent"}]})");
    central().setAktorStatus(aktor::kReset);
    onClock([&] { central().SendRelaisBefehl(aktor::kAlarm, false); });
    // The status becomes undetermined, not alarm. Were it alarm, the rule would suppress the same
    // request next time and the lost switch would not be repeated.
    EXPECT_EQ(central().status(), aktor::kUndetermined);
    EXPECT_TRUE(log.lines.join('\n').contains("Relaisbefehl"));
    onClock([&] { central().SendRelaisBefehl(aktor::kAlarm, false); });
    // The unanswered telegram counts as sent too, hence two.
    EXPECT_EQ(line.countSent("&B"), 2u);
    EXPECT_EQ(central().status(), aktor::kAlarm);
    EXPECT_EQ(line.sim().network().centralState, 1);

    // A connection that cannot be made active counts the same.
    attachable = false;
    // The hook now refuses the connection, so the known alarm status gives way to undetermined
    // here as well.
    onClock([&] { central().SendRelaisBefehl(aktor::kReset, false); });
    EXPECT_EQ(central().status(), aktor::kUndetermined);
}

TEST_F(ActuatorTest, ChannelGroupsGiveActuatorsAndTheTestSwitchesThemAll) {
    auto logger = images::createImageForTypeCode(1);
    logger->Setsw_version(61);  // new EEPROM layout
    // Channel 1 names two groups, 5 for the alarm and 6 for the pre-alarm. Channel 2 is left as
    // created.
    logger->getKanal(1)->SetAlarmGroup(5);
    logger->getKanal(1)->SetVorAlarmGroup(6);
    network.addCanID(1, 1);
    network.SetEEPromData(1, *logger);
    manager().AddGruppenAktoren(network);
    ASSERT_TRUE(manager().GAForGruppe(network, 5));
    ASSERT_TRUE(manager().GAForGruppe(network, 6));
    ASSERT_TRUE(manager().GAForGruppe(network, 0));  // channel 2 has none: group 0
    // The central actuator from SetUp plus one each for groups 0, 5 and 6.
    EXPECT_EQ(manager().actuators().size(), 4u);

    onClock([&] { manager().TesteGA(network); });
    // Groups 5 and 6 each switch on with &G and off with &L, which makes two of each.
    EXPECT_EQ(line.countSent("&G"), 2u);
    EXPECT_EQ(line.countSent("&L"), 2u);
    EXPECT_EQ(line.countSent("&B"), 1u);  // group 0 switches like the central actuator
    EXPECT_EQ(line.countSent("&R"), 1u);

    manager().DeleteGruppenAktoren(network);
    // Only the group actuators are removed, and the central one stays registered.
    EXPECT_EQ(manager().actuators().size(), 1u);

    // With this setting off the same channels give no group actuators, so the count stays at 1.
    foundation::settings::WriteIniBoolean("SYSTEM", "TOGGLEVIRTUALGAS", false);
    manager().AddGruppenAktoren(network);
    EXPECT_EQ(manager().actuators().size(), 1u);
}

TEST_F(ActuatorTest, HeartbeatKeepsTheActuatorFromItsOwnAlarm) {
    // Sets the actuator's supervision time to 2 seconds. It raises its own alarm when it hears
    // nothing for longer.
    onClock([&] { manager().sendAlarmzeitTeleFuerAlle(2); });
    auto& net = line.sim().network();
    // Six steps of one second each run well past the 2 seconds in total, but no single gap reaches
    // the limit.
    for (int cycle = 0; cycle < 6; ++cycle) {
        time.clock().advance(platform::secondsToTicks(1));
        onClock([&] { manager().OnCycle(); });
        line.sim().expireStale(time.clock().now() * 55'000);
    }
    EXPECT_GE(line.countSent("&H"), 6u);
    EXPECT_FALSE(net.centralOwnAlarm);
    // Three seconds without OnCycle exceed the 2 allowed, so the simulator must now go into alarm
    // without having been sent one.
    time.clock().advance(platform::secondsToTicks(3));
    line.sim().expireStale(time.clock().now() * 55'000);
    EXPECT_TRUE(net.centralOwnAlarm);
    EXPECT_EQ(net.centralState, 1);
}

TEST_F(ActuatorTest, ParticlePump) {
    bool ok = false, running = false;
    onClock([&] { ok = engine.PartikelPumpeSchalten(291, true); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(line.sim().network().find(291)->pumpRunning);
    onClock([&] { ok = engine.PartikelPumpeStatus(291, running); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(running);
    onClock([&] { ok = engine.PartikelPumpeSchalten(291, false); });
    onClock([&] { ok = engine.PartikelPumpeStatus(291, running); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(running);
    // Index 1 is the second switch, the one that turns the pump off. Its address 23 01 00 00 is
    // 123 hex, device 291, and the bytes add up to 9D.
    EXPECT_EQ(line.sent("%P")[1].bytes.toHex(), "25500301230100009d00");
    EXPECT_EQ(line.sent("?P")[0].bytes.toHex(), "3f500323010000b600");

    onClock([&] { ok = engine.PartikelPumpeSchalten(1, true); });  // a two-channel logger has none
    EXPECT_FALSE(ok);
    // Without an answer the call must report failure, since running then says nothing about the
    // pump.
    line.setFaults(R"({"faults": [{"command": "?P", "action": "silent"}]})");
    onClock([&] { ok = engine.PartikelPumpeStatus(291, running); });
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace logger::tables
