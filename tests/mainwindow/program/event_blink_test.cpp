#include "mainwindow/main_core_support.h"

#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "events/store/file_adapter.h"
#include "mainwindow/program/program_flags.h"

#include <gtest/gtest.h>

#include <vector>

namespace mainwindow_test {
namespace {

using mainwindow::setClosing;

// A store in memory that answers as the database store does.
class DatabaseLikeStore : public events::TFileBasedEventFileAdapter {
public:
    bool isDBBased() override { return true; }
};

void useDatabaseLikeStore() {
    events::EventStoreSetup setup;
    setup.hasEventDatabase = true;
    setup.createDatabaseStore = [] { return std::make_unique<DatabaseLikeStore>(); };
    ASSERT_TRUE(events::CreateEventHandler(setup));
}

using EventBlink = ProgramTest;

// The 500 ms tick toggles the status panel between red and the button face while a database store
// holds an unacknowledged alarm; once none is left a red panel goes back; nothing while closing, and
// nothing with the file store.
TEST_F(EventBlink, ThePanelBlinksOnlyWhileTheDatabaseStoreHoldsUnacknowledgedAlarms) {
    start();
    const auto ticks = [this](int n) {
        host.calls.clear();
        for (int i = 0; i < n; ++i)
            core->JvThreadTimer1Timer();
        std::vector<bool> shown;
        for (const HostCall& c : host.only("blink"))
            shown.push_back(c.flag);
        return shown;
    };

    // The file store: no blink, whatever it holds.
    ASSERT_FALSE(events::eventFile()->isDBBased());
    events::eventFile()->Add(events::test::alarm(events::kSensorBreak, 100, QStringLiteral("a")));
    EXPECT_TRUE(ticks(3).empty());

    useDatabaseLikeStore();
    EXPECT_TRUE(ticks(2).empty());  // nothing unacknowledged
    const std::int32_t handle =
        events::eventFile()->Add(events::test::alarm(events::kLimitViolation, 100, QStringLiteral("b")));
    EXPECT_EQ(ticks(3), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(core->eventBlinkOn());

    setClosing(true);
    EXPECT_TRUE(ticks(2).empty());
    setClosing(false);

    ASSERT_TRUE(events::eventFile()->QuittiereEvent(handle, QStringLiteral("ok")));
    EXPECT_EQ(ticks(3), (std::vector<bool>{false}));
    EXPECT_FALSE(core->eventBlinkOn());

    // Acknowledged while the panel showed the button face: it stays so, untouched.
    const std::int32_t second =
        events::eventFile()->Add(events::test::alarm(events::kSystemFailure, 200, QStringLiteral("c")));
    EXPECT_EQ(ticks(2), (std::vector<bool>{true, false}));
    ASSERT_TRUE(events::eventFile()->QuittiereEvent(second, QStringLiteral("ok")));
    EXPECT_TRUE(ticks(2).empty());
}

}  // namespace
}  // namespace mainwindow_test
