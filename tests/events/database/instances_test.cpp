// Two program instances on one event database: each sees the other's events through the change event,
// and its own writes do not make it reload.

#include "db_fixture.h"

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
        peer.start(QStringLiteral(VRG_EVENT_DB_PEER),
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

    // B's insert: B posts one second after its write; A shows it within two seconds of that.
    const std::int32_t fromB = peerAdds(QStringLiteral("B1"), 1000);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return viewHolds(a, fromB); }, 2000));
    EXPECT_GE(loads, 1);

    // A burst of A's own writes: A's post is its own and does not reload A.
    pumpFor(1500);
    loads = 0;
    for (int i = 0; i < 10; ++i) {
        a.Add(alarm(kLimitViolation, 2000 + i, QStringLiteral("A%1").arg(i)));
        pumpFor(100);
    }
    pumpFor(2500);
    EXPECT_EQ(a.module().postCount() > 0, true);
    EXPECT_LE(loads, 1);
    EXPECT_EQ(a.GetCount(), 11);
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
    EXPECT_TRUE(testsupport::pumpUntil([&] { return viewHolds(a, fromB); }, 5000));
}
