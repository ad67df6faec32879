// Without a reachable server the database store is not connected, and the program's start refuses it
// (the program then shows its message and ends with exit code 100).

#include "db_fixture.h"

#include "events/store/event_file_facade.h"

#include <QFile>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {
class Connection : public DbTest {};
}  // namespace

TEST_F(Connection, NoServerReachableMeansNotConnected) {
    DatabaseStoreOptions options = storeOptions();
    options.module.connection.server = QStringLiteral("127.0.0.1/1");  // nobody listens on port 1
    EventStoreSetup setup;
    setup.hasEventDatabase = true;
    setup.createDatabaseStore = [&options]() -> std::unique_ptr<TEventfileBasisAdapter> {
        return std::make_unique<TdbBasedEventFileAdapter>(options);
    };
    EXPECT_FALSE(CreateEventHandler(setup));
    EXPECT_EQ(eventFile(), nullptr);
    EXPECT_FALSE(QFile::exists(settings().databasePath()));

    // With the server there, the same start succeeds and creates the database.
    options = storeOptions();
    ASSERT_TRUE(CreateEventHandler(setup));
    EXPECT_TRUE(eventFile()->isDBBased());
    EXPECT_TRUE(QFile::exists(settings().databasePath()));
    eventFileExit();
}
