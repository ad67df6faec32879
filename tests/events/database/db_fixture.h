#pragma once
// What the event database tests share: the Firebird test server of `./x test` (a test fails clearly
// when it is not there), a fresh event folder per test, connection settings for the test user, a
// second attachment of our own for looking into the database, and event records to store.

#include "events/database/connection.h"
#include "events/database/db_adapter.h"
#include "events/database/events_module.h"
#include "events/database/fb_client.h"
#include "events/store/event_fixtures.h"
#include "events/store/event_record.h"
#include "platform/qt_test_app.h"
#include "support/firebird_server.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace events::database::test {

// One row of EVENTTABLE as the checks read it.
struct Row {
    std::int32_t time = 0;
    std::int32_t unquit = 0;
    QByteArray channel;  // EVGXXMXX without its padding; "<null>" for NULL
    QByteArray data;     // the first 893 bytes of EVDATA
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ConnectionSettings settings() const;
    ModuleOptions moduleOptions();
    DatabaseStoreOptions storeOptions(bool isQuellis = false);
    // The parameters of the test's own attachments: those of the program's connections, with time
    // for a server that a loaded machine keeps waiting longer than the program's connect time-out.
    fb::ConnectParams ownParams() const;
    // An attachment of the test's own to the test database.
    std::unique_ptr<fb::Attachment> attach() const;
    // Every row, by handle (a handle found twice counts in duplicates).
    std::map<std::int32_t, Row> rows(int* duplicates = nullptr) const;
    // Runs one statement on an own attachment.
    void execute(const QByteArray& sql) const;
    std::int64_t scalar(const QByteArray& sql) const;

    testsupport::firebird::Server server;
    std::string folder;
    // What the module and store reported.
    QStringList reports;
};

// Event records filled as the writers fill them (unacknowledged alarms, user actions).
using events::test::action;
using events::test::alarm;
// Runs the main thread's events for a while (the change signal waits a second after the last write).
void pumpFor(int ms);
// Handles of the store's view, in list order.
std::vector<std::int32_t> viewHandles(const TdbBasedEventFileAdapter& store);
// Channels of the view, in list order.
QStringList viewChannels(const TdbBasedEventFileAdapter& store);
// Pumps events until the store has no load running.
bool waitForLoad(TEventfileBasisAdapter& store);

}  // namespace events::database::test
