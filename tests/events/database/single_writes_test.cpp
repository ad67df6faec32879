// Single adds through the database store: each event is committed and seen by another connection when
// its add returns, whether the transaction of single writes goes on or ends after each write; handles
// come one by one from the generator as ever; a write the server refuses keeps the events before it
// and is reported; and the transaction of single writes never outlives its time.

#include "db_fixture.h"

#include "platform/tick_clock.h"

#include <memory>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

class SingleWrites : public DbTest {
protected:
    DatabaseStoreOptions options(int writeTransactionMs) {
        DatabaseStoreOptions o = storeOptions();
        o.module.writeTransactionMs = writeTransactionMs;
        return o;
    }
    // Creates the database before the store opens it (to change it first).
    void createDatabase() {
        TdmEventsModul create(moduleOptions());
        ASSERT_TRUE(create.connected());
    }
    // Auto-committing transactions that the server holds for attachments other than ours.
    std::int64_t openAutoCommitTransactions() const {
        return scalar(
            "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$AUTO_COMMIT = 1 AND "
            "MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    }
};

// The time the transaction of single writes serves: ended after each write, its usual time, and
// longer than the test runs (each add must then be committed by itself).
class SingleWritesEach : public SingleWrites, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(TransactionTimes, SingleWritesEach, ::testing::Values(0, 1000, 600000));

// The stored bytes of the handle's row as a fresh transaction of another attachment reads them; empty
// when there is no row.
QByteArray storedBytes(fb::Attachment& db, std::int32_t handle) {
    fb::Transaction tr(db, fb::Transaction::Mode::ReadOnly);
    tr.start();
    fb::Statement st(db);
    st.prepare(tr, "SELECT EVDATA FROM EVENTTABLE WHERE EVENTHANDLE = ?");
    st.setInt(0, handle);
    st.execute(tr);
    const QByteArray data = st.fetch() ? st.getBytes(0).left(qsizetype(kEventRecordSize)) : QByteArray();
    st.closeCursor();
    tr.commit();
    return data;
}

QByteArray bytesWithHandle(EventRecord r, std::int32_t handle) {
    r.set(field::Handle, handle);
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(kEventRecordSize));
}

}  // namespace

TEST_P(SingleWritesEach, AddIsCommittedWithItsGeneratorHandleWhenItReturns) {
    ASSERT_NO_FATAL_FAILURE(createDatabase());
    const std::int64_t generator = scalar("SELECT GEN_ID(GEN_EVENTTABLE_ID, 0) FROM RDB$DATABASE");
    TdbBasedEventFileAdapter store(options(GetParam()));
    ASSERT_TRUE(store.getConnected());
    auto peer = attach();
    std::vector<std::int32_t> handles;
    for (int i = 0; i < 12; ++i) {
        const EventRecord r = alarm(kLimitViolation, 700 + i, QStringLiteral("S%1").arg(i));
        const std::int32_t handle = store.Add(r);
        ASSERT_NE(handle, -1);
        EXPECT_EQ(storedBytes(*peer, handle), bytesWithHandle(r, handle)) << "event " << i;
        handles.push_back(handle);
    }
    // The first handle, then the reserve for times without the server drawn at the first
    // write, then one by one.
    for (std::size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(handles[i], generator + (i == 0 ? 1 : 1001 + std::int64_t(i))) << "event " << i;
    EXPECT_EQ(scalar("SELECT GEN_ID(GEN_EVENTTABLE_ID, 0) FROM RDB$DATABASE"), handles.back());
    EXPECT_EQ(rows().size(), handles.size());
    EXPECT_EQ(store.module().pendingWrites(), 0u);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_P(SingleWritesEach, RefusedWriteKeepsTheEventsBeforeItAndIsReported) {
    ASSERT_NO_FATAL_FAILURE(createDatabase());
    execute("CREATE EXCEPTION E_REFUSED 'refused by the test'");
    execute(
        "CREATE TRIGGER T_REFUSE FOR EVENTTABLE ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
        "IF (NEW.EVENTTIME = 13) THEN EXCEPTION E_REFUSED; END");
    TdbBasedEventFileAdapter store(options(GetParam()));
    ASSERT_TRUE(store.getConnected());
    auto peer = attach();

    // What the other connection sees after each add, and how many reports there are by then.
    struct Step {
        std::int32_t time;
        bool stored;
        int reports;
    };
    const Step steps[] = {{10, true, 0},  {11, true, 0}, {12, true, 0},
                          {13, false, 1}, {14, true, 3}, {15, true, 3}};
    std::map<std::int32_t, QByteArray> expected;
    std::vector<std::int32_t> refused;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        const EventRecord r = alarm(kLimitViolation, step.time, QStringLiteral("R%1").arg(step.time));
        const std::int32_t handle = store.Add(r);
        ASSERT_NE(handle, -1);
        if (step.stored)
            expected[handle] = bytesWithHandle(r, handle);
        else
            refused.push_back(handle);
        EXPECT_EQ(storedBytes(*peer, handle), step.stored ? bytesWithHandle(r, handle) : QByteArray());
        for (const auto& [earlier, bytes] : expected)
            EXPECT_EQ(storedBytes(*peer, earlier), bytes) << "earlier event " << earlier;
        EXPECT_EQ(reports.size(), step.reports) << reports.join('\n').toStdString();
    }
    EXPECT_TRUE(reports.join('\n').contains(QLatin1String("refused by the test")))
        << reports.join('\n').toStdString();
    const auto stored = rows();
    EXPECT_EQ(stored.size(), expected.size());
    for (const std::int32_t handle : refused)
        EXPECT_EQ(stored.count(handle), 0u);
    EXPECT_EQ(store.module().pendingWrites(), 0u);
}

TEST_F(SingleWrites, TheTransactionOfSingleWritesEndsWhenItsTimeIsOver) {
    // Left idle, the timer ends it.
    {
        TdbBasedEventFileAdapter store(options(300));
        ASSERT_TRUE(store.getConnected());
        store.Add(alarm(kLimitViolation, 1, QStringLiteral("Idle")));
        EXPECT_EQ(openAutoCommitTransactions(), 1);
        EXPECT_TRUE(testsupport::pumpUntil([this] { return openAutoCommitTransactions() == 0; }));
    }
    // Writes in a loop that gives the timer no turn: the first write after its time ends it and
    // starts another, so that the server holds one at a time.
    platform::ManualTickClock ticks;
    platform::setTickClock(&ticks);
    const std::unique_ptr<platform::ManualTickClock, void (*)(platform::ManualTickClock*)> installed(
        &ticks, [](platform::ManualTickClock*) { platform::setTickClock(nullptr); });
    {
        ModuleOptions o = moduleOptions();
        o.writeTransactionMs = 1000;
        TdmEventsModul module(o);
        ASSERT_TRUE(module.connected());
        auto write = [&module](std::int32_t time) {
            EventRecord r = alarm(kLimitViolation, time, QStringLiteral("Busy"));
            r.set(field::Handle, module.GetNextEventHandle());
            module.StoreInDataBase(r);
        };
        // When the open one started, in milliseconds of the server's clock.
        auto started = [this] {
            return scalar(
                "SELECT DATEDIFF(MILLISECOND FROM TIMESTAMP '2000-01-01' TO MIN(MON$TIMESTAMP)) "
                "FROM MON$TRANSACTIONS WHERE MON$AUTO_COMMIT = 1 AND MON$ATTACHMENT_ID <> "
                "CURRENT_CONNECTION");
        };
        write(2);
        const std::int64_t first = started();
        ticks.advance(1000 / platform::kTickMilliseconds);
        write(3);
        EXPECT_EQ(started(), first) << "ended before its time";
        ticks.advance(2);
        write(4);
        EXPECT_EQ(openAutoCommitTransactions(), 1);
        EXPECT_NE(started(), first) << "still the first one";
    }
    EXPECT_EQ(openAutoCommitTransactions(), 0);
    EXPECT_EQ(rows().size(), 4u);
}
