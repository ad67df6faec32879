// The database server stopped and started under a running store: writes wait and reach the database
// once each, a program ended meanwhile writes its waiting events at its next start, and a load that
// cannot reach the server keeps the view. These tests stop the shared test server, so they run alone.

#include "db_fixture.h"
#include "support/test_paths_qt.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTimer>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

class ServerRestart : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(server.control.empty()) << "VRG_FB_CONTROL does not name the server's control script";
    }
    void TearDown() override {
        // Whatever happened, the next tests find the server running.
        EXPECT_TRUE(testsupport::firebird::serverUp(server));
        DbTest::TearDown();
    }
    DatabaseStoreOptions fastReconnect() {
        DatabaseStoreOptions o = storeOptions();
        o.module.reconnectIntervalMs = 200;
        return o;
    }
};

}  // namespace

TEST_F(ServerRestart, EveryEventAddedWhileTheServerStopsAndStartsIsWrittenOnce) {
    TdbBasedEventFileAdapter store(fastReconnect());
    ASSERT_TRUE(store.getConnected());
    store.LoadUnquited();
    ASSERT_TRUE(waitForLoad(store));

    std::map<std::int32_t, QByteArray> added;
    int n = 0;
    QTimer writer;
    writer.setInterval(100);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        EventRecord r = alarm(kLimitViolation, 10000 + n, QStringLiteral("W%1").arg(n));
        ++n;
        const std::int32_t handle = store.Add(r);
        ASSERT_NE(handle, -1);
        r.set(field::Handle, handle);
        added[handle] =
            QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(kEventRecordSize));
    });
    writer.start();
    pumpFor(1000);
    ASSERT_TRUE(testsupport::firebird::serverDown(server));
    pumpFor(1500);
    EXPECT_GT(store.module().pendingWrites(), 0u);
    ASSERT_TRUE(testsupport::firebird::serverUp(server));
    pumpFor(1500);
    writer.stop();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return store.module().pendingWrites() == 0; }, 20000));

    int duplicates = 0;
    const auto stored = rows(&duplicates);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(stored.size(), added.size());
    for (const auto& [handle, bytes] : added) {
        SCOPED_TRACE(handle);
        // An event that got a provisional handle while the server was away was written under a new one.
        const std::int32_t written = handle < 0 ? -1 : handle;
        if (written < 0)
            continue;
        ASSERT_TRUE(stored.count(written));
        EXPECT_EQ(stored.at(written).data, bytes);
    }
    // Reported once when the writes started to wait, once when they were written.
    EXPECT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
}

TEST_F(ServerRestart, AProgramEndedWhileTheServerWasAwayWritesItsQueueAtTheNextStart) {
    {
        TdmEventsModul create(moduleOptions());
        ASSERT_TRUE(create.connected());
    }
    QProcess peer;
    peer.start(testpaths::qBinary("/tests/events/event_db_peer"),
               {QStringLiteral("queue"), QString::fromStdString(folder), "3"});
    ASSERT_TRUE(testsupport::pumpUntil([&peer] { return peer.canReadLine(); }, 30000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");
    ASSERT_TRUE(testsupport::firebird::serverDown(server));
    peer.write("go\n");
    ASSERT_TRUE(testsupport::pumpUntil([&peer] { return peer.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    ASSERT_TRUE(testsupport::firebird::serverUp(server));
    EXPECT_EQ(rows().size(), 0u);

    TdmEventsModul next(moduleOptions());
    ASSERT_TRUE(next.connected());
    EXPECT_EQ(next.pendingWrites(), 0u);
    QByteArrayList channels;
    for (const auto& [handle, row] : rows()) {
        EXPECT_GT(handle, 0);
        channels.append(row.channel);
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels, (QByteArrayList{"Q1", "Q2", "Q3"}));
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList({"EventQueue-*"}).isEmpty());
}

TEST_F(ServerRestart, ALoadWhileTheServerIsAwayKeepsThePreviousView) {
    TdbBasedEventFileAdapter store(storeOptions());
    ASSERT_TRUE(store.getConnected());
    store.Add(alarm(kLimitViolation, 500, QStringLiteral("Kept")));
    store.LoadUnquited();
    ASSERT_TRUE(waitForLoad(store));
    ASSERT_EQ(viewChannels(store), QStringList{"Kept"});
    reports.clear();

    ASSERT_TRUE(testsupport::firebird::serverDown(server));
    store.LoadAlternate(0, 100, QString(), false);
    ASSERT_TRUE(waitForLoad(store));
    EXPECT_EQ(viewChannels(store), QStringList{"Kept"});
    EXPECT_EQ(store.GetFilterL1(), kNoTime);
    EXPECT_EQ(reports.size(), 1);
}
