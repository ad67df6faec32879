// The active-alarm client with fake lines, networks, actuators, windows and sound: which alarms are
// taken, the actuator rule, the sound, the arming of the plug-ins and what acknowledging undoes.

#include "events/alarms/alert_client.h"

#include "events/alarms/alarm_fakes.h"
#include "events/alarms/plugin_alarm_data.h"
#include "events/store/event_record.h"
#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

using namespace events;
using namespace events::alarms;
using namespace events::alarms::test;

namespace {

using Sent = std::vector<std::pair<std::uint8_t, bool>>;

// Each test feeds alarm records built by fake lines into a real tAlertClient and reads back what
// reached the fakes: window calls, sound starts, actuator commands and the codes put to the line.
// AlertIt takes an alarm in, and DeletebyHandle acknowledges it and undoes its effects once no
// remaining alarm needs them. The client holds pointers to the fixture's windows and sound, so it
// must go before them. Settings and the plug-in run counter outlive a test and are therefore reset
// around it.
class AlertClient : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        foundation::settings::detail::resetForTesting();
        // The counter is shared by the whole process and the tests compare absolute values, so a
        // count left by an earlier test would fail them.
        pendingPlugInRuns() = 0;
        // Network A knows numbers 12 to 14 and has an actuator for group 5 beside its central one.
        // Tests use 30 or 77 for an alarm outside it and group 9 for one without an actuator.
        network = world.networks.addNetwork("A", {12, 13, 14}, {5});
        client = std::make_unique<tAlertClient>(&windows, &sound, QStringLiteral("/x/FEHLER1.WAV"));
    }
    void TearDown() override {
        // The client goes first, while the settings and the program folder it was created under
        // still exist.
        client.reset();
        foundation::settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    // Writing the file is not enough: RequeryZeit makes the running program take up the new
    // values. Every call passes the complete text, so a key still needed is repeated.
    void settings(const QByteArray& ini) {
        writeFile(foundation::settings::returnIniFile(), ini);
        foundation::settings::RequeryZeit();
    }
    const std::vector<Command>& sent() const { return world.networks.commands; }

    WithNetworks world;
    Network network = nullptr;
    FakeWindows windows;
    FakeSound sound;
    std::unique_ptr<tAlertClient> client;
};

}  // namespace

// The refusal comes before any side effect: no window, list entry, sound or actuator command, and
// the program may still quit.
TEST_F(AlertClient, ALineWithoutEventProtocolRaisesNothing) {
    FakeLine line;
    line.network = network;
    line.eventProtocol = 0;
    client->AlertIt(line.alarm(1));
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_EQ(client->getAlertCount(), 0);
    EXPECT_TRUE(client->CanQuit());
    EXPECT_TRUE(sound.started.empty());
    EXPECT_FALSE(client->soundOn());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(line.codes, (std::vector<std::int32_t>{6, 4})) << "asked, never told";
}

// Follows a normal alarm and a pre-alarm from raising to acknowledgment. The line hears different
// codes for the two: 0 against 9 when taken, 1 against 10 when acknowledged.
TEST_F(AlertClient, TakenAlarmsOpenTheirWindowAndEnterTheList) {
    FakeLine shown, hidden;
    shown.network = hidden.network = network;
    hidden.alarmWindow = 0;
    int resets = 0;
    // The hook captures a local by reference and the services are shared, so it has to be cleared
    // again before this test returns.
    services().resetMessTimer = [&] { ++resets; };
    // Through the notification hub, as a line raises it.
    foundation::app::CreateGlobalNotify();
    // The client from SetUp was built before the hub existed; a new one is needed for the hub's
    // AlertIt to reach it.
    client = std::make_unique<tAlertClient>(&windows, &sound, QStringLiteral("/x/FEHLER1.WAV"));
    EXPECT_EQ(foundation::app::GlobalNotify()->AlertIt(shown.alarm(7)), 7);
    client->AlertIt(hidden.alarm(8, 13, true));
    services().resetMessTimer = nullptr;

    // The flag tells whether the window is shown. A line with alarmWindow 0 still gets a window,
    // only a hidden one, and its alarm counts in the list.
    EXPECT_EQ(windows.opened, (std::vector<std::pair<std::int32_t, bool>>{{7, true}, {8, false}}));
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(client->getAlertCount(), 2);
    EXPECT_FALSE(client->CanQuit());
    EXPECT_EQ(shown.codes, (std::vector<std::int32_t>{6, 4, 0, 5}))
        << "5: asked whether it uses the actuator";
    EXPECT_EQ(hidden.codes, (std::vector<std::int32_t>{6, 4, 9})) << "pre-alarm codes";

    // Set only after the alarms were taken, which proves that the client asks the line for the
    // time instead of keeping a copy.
    shown.lastFired = 1000300;
    hidden.lastFired = 1000400;
    EXPECT_EQ(client->returnLastFiredByHandle(7), 1000300);
    EXPECT_EQ(client->returnLastFiredByHandle(8), 1000400);
    EXPECT_EQ(hidden.codes.back(), 11);
    // An unknown handle yields kNoTime from both calls and leaves the list untouched.
    EXPECT_EQ(client->returnLastFiredByHandle(99), kNoTime);
    EXPECT_EQ(client->DeletebyHandle(99), kNoTime);
    EXPECT_EQ(client->getAlertCount(), 2);

    EXPECT_EQ(client->DeletebyHandle(8), 1000400);
    EXPECT_EQ(hidden.codes.back(), 10);
    EXPECT_EQ(client->DeletebyHandle(7), 1000300);
    EXPECT_EQ(shown.codes.back(), 1);
    EXPECT_TRUE(client->CanQuit());

    client->Handlequit(42);
    EXPECT_EQ(windows.quit, std::vector<std::int32_t>{42});
    // Compared relatively, because replacing the client above has already destroyed one.
    const int detached = windows.destroyed;
    client.reset();
    EXPECT_EQ(windows.destroyed, detached + 1) << "the windows are detached from their lines";
    foundation::app::GlobalExit();
}

// The actuator belongs to the group, not to the single alarm: the first alarm switches it, the
// second finds it switched, and only the last acknowledgment releases it.
TEST_F(AlertClient, TwoAlarmsOfOneGroupAlarmItsActuatorOnceAndResetAfterBoth) {
    FakeLine first, second;
    first.network = second.network = network;
    first.group = second.group = 5;
    client->AlertIt(first.alarm(1, 12));
    client->AlertIt(second.alarm(2, 13));
    EXPECT_EQ(world.networks.of("A/5"), (Sent{{kRelaisAlarm, true}}));

    client->DeletebyHandle(1);
    EXPECT_EQ(world.networks.of("A/5"), (Sent{{kRelaisAlarm, true}})) << "the second alarm still needs it";
    client->DeletebyHandle(2);
    const Sent afterSecond = world.networks.of("A/5");
    ASSERT_GE(afterSecond.size(), 2u);
    EXPECT_EQ(afterSecond[1], (std::pair<std::uint8_t, bool>{kRelaisReset, false}));
    // More than one reset may follow, since the last acknowledgment also resets all actuators;
    // what must not appear is another alarm command.
    for (std::size_t i = 1; i < afterSecond.size(); ++i)
        EXPECT_EQ(afterSecond[i].first, kRelaisReset);
}

TEST_F(AlertClient, GroupsWithoutActuatorUseTheCentralOneOnlyWhenSetSo) {
    FakeLine line;
    line.network = network;
    line.group = 9;
    client->AlertIt(line.alarm(1));
    EXPECT_TRUE(sent().empty());
    client->DeletebyHandle(1);

    settings("[Aktoren]\nZaWennKeineGruppe=1\n");
    // Acknowledging the only alarm has sent resets, which would otherwise mix with the commands
    // checked next.
    world.networks.commands.clear();
    client->AlertIt(line.alarm(2));
    EXPECT_EQ(world.networks.of("A/central"), (Sent{{kRelaisAlarm, true}}));

    // Group 0 is the central actuator's; a network that is not known switches nothing.
    FakeLine central, elsewhere;
    central.network = network;
    client->AlertIt(central.alarm(3, 14));
    // One command from alarm 2, which fell back to the central actuator, and one from alarm 3.
    // Group 9 and group 0 count separately although they end at the same actuator.
    EXPECT_EQ(world.networks.of("A/central").size(), 2u);
    world.networks.commands.clear();
    client->AlertIt(elsewhere.alarm(4, 77));
    EXPECT_TRUE(sent().empty());
}

// A system failure belongs to no single group, so its acknowledgment runs through all actuators
// but spares those another alarm still holds.
TEST_F(AlertClient, AnAcknowledgedSystemFailurePulsesEveryFreeActuator) {
    std::vector<int> allGroups;
    for (int g = 1; g <= kHighestAlarmGroup; ++g)
        allGroups.push_back(g);
    world.networks.addNetwork("B", {20}, allGroups);
    FakeLine busy;
    busy.network = network;
    busy.group = 5;
    client->AlertIt(systemFailure(1));
    client->AlertIt(busy.alarm(2));
    world.networks.commands.clear();

    // Group 5 of network A is still in use; everything else goes through alarm and reset.
    client->DeletebyHandle(1);
    EXPECT_EQ(world.networks.of("A/5"), Sent{});
    EXPECT_EQ(world.networks.of("A/central"), (Sent{{kRelaisAlarm, false}, {kRelaisReset, false}}));
    EXPECT_EQ(world.networks.of("B/central"), (Sent{{kRelaisAlarm, false}, {kRelaisReset, false}}));
    for (int g = 1; g <= kHighestAlarmGroup; ++g)
        ASSERT_EQ(world.networks.of(QStringLiteral("B/%1").arg(g)),
                  (Sent{{kRelaisAlarm, false}, {kRelaisReset, false}}))
            << g;
    // Two commands each for the two central actuators and B's kHighestAlarmGroup groups; A/5 adds
    // none.
    EXPECT_EQ(sent().size(), 2u * (2 + kHighestAlarmGroup));

    // The last alarm gone: a plain reset to every actuator of every group.
    world.networks.commands.clear();
    client->DeletebyHandle(2);
    EXPECT_EQ(world.networks.of("B/250"), (Sent{{kRelaisReset, false}}));
    // Two resets: one because group 5 lost its last alarm, one from the general reset. B/250 had
    // no alarm of its own and gets just the general one.
    EXPECT_EQ(world.networks.of("A/5"), (Sent{{kRelaisReset, false}, {kRelaisReset, false}}));
    EXPECT_EQ(world.networks.of("B/central"), (Sent{{kRelaisReset, false}}));
}

// Number 30 is in no network, so this runs without actuators. The second alarm does not start the
// player again, and the sound stops only when the list is empty.
TEST_F(AlertClient, SoundPlaysFromTheFirstAlarmToTheLastAcknowledgment) {
    FakeLine line;
    client->AlertIt(line.alarm(1, 30, true));
    client->AlertIt(line.alarm(2, 30));
    EXPECT_EQ(sound.started, std::vector<QString>{"/x/FEHLER1.WAV"}) << "pre-alarms sound like alarms";
    EXPECT_TRUE(client->soundOn());
    client->DeletebyHandle(1);
    EXPECT_TRUE(sound.playing);
    client->DeletebyHandle(2);
    EXPECT_FALSE(sound.playing);
    EXPECT_FALSE(client->soundOn());

    // With [GWL] SOUND off nothing plays, but the client counts the sound as on.
    settings("[GWL]\nSOUND=0\n");
    client->AlertIt(line.alarm(3, 30));
    // Still the single start from the first episode.
    EXPECT_EQ(sound.started.size(), 1u);
    EXPECT_TRUE(client->soundOn());
}

// An episode lasts from arming to disarming. Here alarm 2 arms, alarm 3 adds no run, and
// acknowledging both disarms even though pre-alarm 1 is still open, so alarm 4 counts as a second
// run.
TEST_F(AlertClient, PlugInsArmOncePerEpisodeAndNotForALonePreAlarm) {
    settings("[GWL]\nEMAIL=1\n");
    FakeLine line;
    client->AlertIt(line.alarm(1, 30, true));
    EXPECT_TRUE(client->soundOn());
    EXPECT_FALSE(client->plugInsArmed());
    EXPECT_EQ(pendingPlugInRuns(), 0);

    client->AlertIt(line.alarm(2, 30));
    EXPECT_TRUE(client->plugInsArmed());
    EXPECT_EQ(pendingPlugInRuns(), 1);
    client->AlertIt(line.alarm(3, 30));
    EXPECT_EQ(pendingPlugInRuns(), 1) << "one run per episode";

    client->DeletebyHandle(2);
    EXPECT_TRUE(client->plugInsArmed()) << "an alarm is left";
    client->DeletebyHandle(3);
    EXPECT_FALSE(client->plugInsArmed()) << "only the pre-alarm is left";
    client->AlertIt(line.alarm(4, 30));
    EXPECT_EQ(pendingPlugInRuns(), 2);

    // With RUNPLUGINONPREALARM on, a pre-alarm arms them and keeps them armed.
    settings("[GWL]\nEMAIL=1\n[SYSTEM]\nRUNPLUGINONPREALARM=1\n");
    // The setting is read at acknowledgment: pre-alarm 1, which could not arm the plug-ins when it
    // came, now keeps them armed.
    client->DeletebyHandle(4);
    EXPECT_TRUE(client->plugInsArmed());
    client->DeletebyHandle(1);
    EXPECT_FALSE(client->plugInsArmed());
    client->AlertIt(line.alarm(5, 30, true));
    EXPECT_EQ(pendingPlugInRuns(), 3);
}

// With EMAIL off the client still counts as armed, but it requests no run and leaves the shared
// data as it was.
TEST_F(AlertClient, TheAlarmDataForThePlugInsIsStoredOnlyWithEmailOn) {
    FakeLine line;
    auto record = line.alarm(1, 12);
    record->description.clear();
    record->channelText = QStringLiteral("Kanal-mit-langem-Namen");
    record->shortText = QStringLiteral("Kurztext10");
    pl_lock();
    plugInAlarmData().message = QStringLiteral("before");
    pl_unlock();
    client->AlertIt(std::move(record));
    EXPECT_TRUE(client->plugInsArmed());
    EXPECT_EQ(pendingPlugInRuns(), 0);
    pl_lock();
    EXPECT_EQ(plugInAlarmData().message, "before");
    pl_unlock();
    // Ends the first episode; without this the next alarm would find the plug-ins already armed
    // and request no run.
    client->DeletebyHandle(1);

    settings("[GWL]\nEMAIL=1\n");
    record = line.alarm(2, 12);
    record->description.clear();
    record->channelText = QStringLiteral("Kanal-mit-langem-Namen");
    record->shortText = QStringLiteral("Kurztext10");
    client->AlertIt(std::move(record));
    EXPECT_EQ(pendingPlugInRuns(), 1);
    pl_lock();
    // Copied under the lock so that the checks can run after it is released.
    const PlugInAlarmData data = plugInAlarmData();
    pl_unlock();
    // The channel text and a blank cut to 21 characters, then the short text, all within 31.
    EXPECT_EQ(data.message, "Kanal-mit-langem-NameKurztext10");
    EXPECT_EQ(data.deviceChannel, "12=1");
    EXPECT_EQ(data.clientText, "");
    EXPECT_DOUBLE_EQ(data.begin, foundation::time::rlm().ConvertSecsToDelphiDateTime(1000000));
    EXPECT_DOUBLE_EQ(data.sample, foundation::time::rlm().ConvertSecsToDelphiDateTime(1000060));
}

// A description wins over the other texts. Without one, 20 characters of channel text are the most
// that keep the separating blank: 20 + 1 + 10 = 31.
TEST(AlarmMessage, DescriptionOrChannelAndShortText) {
    foundation::app::AlertRecord r;
    r.description = QStringLiteral("Kühlraum 3");
    r.channelText = QStringLiteral("IX12 M01");
    r.shortText = QStringLiteral("T1");
    EXPECT_EQ(alarmMessage(r), "Kühlraum 3");
    r.description.clear();
    EXPECT_EQ(alarmMessage(r), "IX12 M01 T1");
    r.channelText = QString(20, QLatin1Char('c'));
    r.shortText = QString(10, QLatin1Char('s'));
    EXPECT_EQ(alarmMessage(r), QString(20, QLatin1Char('c')) + " " + QString(10, QLatin1Char('s')));
    EXPECT_EQ(alarmMessage(r).size(), 31);
}
