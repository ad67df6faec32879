#pragma once
// The world of the alarm windows: a program folder, the program-wide event store, the hub's timers on
// a hand-moved clock, user accounts installed as the program's (a user logged on), the active-alarm
// client with the real windows and a fake sound, and fake networks.

#include "events/alarms/alarm_fakes.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/store/event_file_facade.h"
#include "events/users/password_hash.h"
#include "events/users/user_verwaltung.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <list>
#include <memory>

namespace events::alarms::test {

inline constexpr std::int32_t kNow = 1000000000;

class AlarmWorld : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        foundation::settings::detail::resetForTesting();
        users::setIterationsForNewHashes(16);
        timers = std::make_unique<dialogs_test::ManualTimers>();
        EventStoreServices storeServices;
        storeServices.activeUser = [] { return foundation::AktiverBenutzer(); };
        storeServices.now = [] { return kNow; };
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}, storeServices));
        foundation::setUserAccountsFactory([this] {
            users::tUserVerwaltung::Services s;
            s.now = [] { return kNow; };
            s.steadyMs = [this] { return steadyMs; };
            return std::unique_ptr<foundation::UserAccounts>(new users::tUserVerwaltung(s));
        });
        foundation::InitUserVerwaltung();
        accounts()->LoadUserFile();
        accounts()->AddUser("Wache", "wache-1", "wache-1", users::kRoleMainUser, false);
        ASSERT_EQ(accounts()->ValidateUser("Wache", "wache-1"), users::result::kDone);
        network = world.networks.addNetwork("A", {12, 13, 14}, {5});
        client = std::make_unique<tAlertClient>(&windows, &sound, QStringLiteral("/x/FEHLER1.WAV"));
    }
    void TearDown() override {
        client.reset();
        closeAll();
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        eventFileExit();
        services().options = Options{};
        timers.reset();
        users::setIterationsForNewHashes(users::kDefaultIterations);
        foundation::settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }

    static users::tUserVerwaltung* accounts() { return users::tUserVerwaltung::instance(); }
    static tEventFile* store() { return eventFile(); }

    // The newest alarm window.
    static TfrmAlertMessage* newest() {
        return AlertMsgList().count() ? AlertMsgList().at(AlertMsgList().count() - 1) : nullptr;
    }
    // Runs posted work and deferred deletes until done holds.
    static bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return done();
    }
    static void closeAll() {
        while (TfrmAlertMessage* w = newest())
            delete w;
    }
    static EventRecord event(std::int32_t handle) {
        store()->LockList();
        const EventRecord copy = *store()->getItemByHandle(handle);
        store()->UnlockList();
        return copy;
    }

    // Lines live as long as the fixture: the windows call them until they are torn down.
    FakeLine& newLine() { return fakeLines.emplace_back(); }

    std::list<FakeLine> fakeLines;
    std::int64_t steadyMs = 0;
    std::unique_ptr<dialogs_test::ManualTimers> timers;
    WithNetworks world;
    Network network = nullptr;
    AlertWindowFactory windows;
    FakeSound sound;
    std::unique_ptr<tAlertClient> client;
};

}  // namespace events::alarms::test
