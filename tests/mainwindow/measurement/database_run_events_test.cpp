// A run into day parts on the event database (the Firebird test server of `./x test`): the database
// holds every event, so the run's first part takes nothing out of the view; of the alarms it holds it
// carries over those that were open before the run, never one of the run's own.

#include "measurement_fixture.h"

#include "events/database/db_adapter.h"
#include "events/database/lsan_suppressions.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "support/firebird_server.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

class DatabaseRunEvents : public Measurement {
protected:
    void SetUp() override {
        Measurement::SetUp();
        if (HasFatalFailure())
            return;
        std::string problem;
        if (!testsupport::firebird::testServer(server, problem))
            FAIL() << problem;
        folder_ = testsupport::firebird::newFolder(server, "events");
        ASSERT_FALSE(folder_.empty()) << "no test folder below " << server.dataDir;
        events::database::DatabaseStoreOptions options;
        options.module.connection.server = QString::fromStdString(server.host);
        options.module.connection.user = QString::fromStdString(server.user);
        options.module.connection.password = QString::fromStdString(server.password);
        options.module.connection.folder = QString::fromStdString(folder_);
        events::EventStoreSetup setup;
        setup.hasEventDatabase = true;
        setup.createDatabaseStore = [options] {
            return std::make_unique<events::database::TdbBasedEventFileAdapter>(options);
        };
        ASSERT_TRUE(events::CreateEventHandler(setup));
    }
    void TearDown() override {
        Measurement::TearDown();  // the database store goes with the program's objects
        events::eventFileExit();
        if (!folder_.empty())
            testsupport::firebird::removeFolder(folder_);
    }

    // Whether each limit alarm of the store's view is marked carried over, by channel.
    static std::map<std::string, bool> carriedInTheView() {
        auto& store =
            dynamic_cast<events::database::TdbBasedEventFileAdapter&>(events::eventFile()->adapter());
        std::map<std::string, bool> carried;
        for (const events::EventRecord& r : store.viewRecords()) {
            if (r.kind() == events::kLimitViolation)
                carried[r.channel().toStdString()] = r.get(events::field::CarriedOver) != 0;
        }
        return carried;
    }

    testsupport::firebird::Server server;

private:
    std::string folder_;
};

TEST_F(DatabaseRunEvents, TheFirstPartOfARunCarriesOverOnlyTheAlarmsOpenBeforeTheRun) {
    saveIntoDayParts(false);
    events::tEventFile& store = *events::eventFile();
    ASSERT_TRUE(store.isDBBased());
    ASSERT_TRUE(until([&store] { return !store.Filtering(); }));
    const std::int32_t seen = store.Add(
        events::test::alarm(events::kLimitViolation, earlyGrid(1) - 100, QStringLiteral("earlier seen")));
    ASSERT_TRUE(store.QuittiereEvent(seen, QStringLiteral("checked")));
    store.Add(
        events::test::alarm(events::kLimitViolation, earlyGrid(1) - 90, QStringLiteral("earlier open")));

    // Read in the turn of the main thread that wrote the first part: a view the database loads later
    // replaces what it held then.
    std::map<std::string, bool> atFirstPart;
    measurement->peers().cycleEnded = [this, &atFirstPart] {
        if (cycles++ == 0)
            atFirstPart = carriedInTheView();
    };
    clock.now_ = earlyGrid(1) - 5;
    start();
    store.Add(events::test::alarm(events::kLimitViolation, earlyGrid(1) - 1, QStringLiteral("first")));
    cycleAt(earlyGrid(1), 1);
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

    const std::map<std::string, bool> expected{
        {"earlier seen", false}, {"earlier open", true}, {"first", false}};
    EXPECT_EQ(atFirstPart, expected);
}

}  // namespace
}  // namespace mainwindow
