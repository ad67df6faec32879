// Two program instances on one event database: each sees the other's events through the change event,
// and its own writes do not make it reload.

#include "db_fixture.h"
#include "support/test_paths_qt.h"

#include <QDeadlineTimer>
#include <QProcess>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

class Instances : public DbTest {
protected:
    // Runs the peer instance to add one alarm; answers its handle once it has posted the change.
    std::int32_t peerAdds(const QString& channel, std::int32_t time) {
        QProcess peer;
        peer.start(testpaths::qBinary("/tests/events/event_db_peer"),
                   {QStringLiteral("add"), QString::fromStdString(folder), channel, QString::number(time)});
        EXPECT_TRUE(testsupport::pumpUntil([&peer] { return peer.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
        return peer.readAllStandardOutput().trimmed().toInt();
    }
    static bool viewHolds(const TdbBasedEventFileAdapter& store, std::int32_t handle) {
        const auto view = viewHandles(store);
        return std::find(view.begin(), view.end(), handle) != view.end();
    }
};

}  // namespace

TEST_F(Instances, TheOthersInsertShowsAndOwnBurstsDoNotReload) {
    TdbBasedEventFileAdapter a(storeOptions());
    ASSERT_TRUE(a.getConnected());
    a.LoadUnquited();
    ASSERT_TRUE(waitForLoad(a));
    int loads = 0;
    a.SetOnFilterInProgress([&loads](bool running) { loads += running ? 1 : 0; });

    // B's insert: B posts one second after its write, and A shows it (the bound only ends a failing
    // test).
    const std::int32_t fromB = peerAdds(QStringLiteral("B1"), 1000);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return viewHolds(a, fromB); }, 60000));
    EXPECT_GE(loads, 1);

    // A burst of A's own writes gives one post of A's, which does not reload A. B's next insert
    // comes after that post, so once A shows it A has had the notification of its own post too:
    // only B's insert reloaded A (when the server merged both posts, the one notification counts
    // A's post off and still reloads once).
    loads = 0;
    for (int i = 0; i < 10; ++i) {
        a.Add(alarm(kLimitViolation, 2000 + i, QStringLiteral("A%1").arg(i)));
        pumpFor(100);
    }
    ASSERT_TRUE(testsupport::pumpUntil([&] { return a.module().postCount() > 0; }, 60000));
    const std::int32_t nextFromB = peerAdds(QStringLiteral("B3"), 3000);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return viewHolds(a, nextFromB); }, 60000));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(a.GetCount(), 12);
}

TEST_F(Instances, BothWritingInTheSameSecondStillShowsTheOthersEvent) {
    TdbBasedEventFileAdapter a(storeOptions());
    ASSERT_TRUE(a.getConnected());
    a.LoadUnquited();
    ASSERT_TRUE(waitForLoad(a));
    // A writes, and B writes within the same second: the server may merge both posts into one
    // notification, which then counts two posts, one of them A's own.
    a.Add(alarm(kLimitViolation, 3000, QStringLiteral("A")));
    const std::int32_t fromB = peerAdds(QStringLiteral("B2"), 3001);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return viewHolds(a, fromB); }, 60000));
}
