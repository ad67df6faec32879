// The module's callers: it ends when the last one has left the bus.
#include "backup/caller_watch.h"

#include "backup_test_support.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace backup {
namespace {

class Callers : public ::testing::Test {
protected:
    Callers() { testsupport::coreApp(); }
    // Declared before bus because the bus is built from its path; members go in reverse order, so
    // the bus ends while its folder still exists.
    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus{folder.path()};
};

TEST_F(Callers, TheLastCallerLeavingEndsTheWatch) {
    CallerWatch watch(bus.connect(QStringLiteral("module")));
    int ends = 0;
    QObject::connect(&watch, &CallerWatch::lastCallerLeft, [&ends] { ++ends; });
    const QString first = bus.connect(QStringLiteral("first")).baseService();
    const QString second = bus.connect(QStringLiteral("second")).baseService();
    watch.add(first);
    watch.add(second);
    watch.add(first);  // counted once
    EXPECT_EQ(watch.count(), 2);

    bus.disconnect(QStringLiteral("first"));
    // The departure reaches the watch through the event loop, so the count is awaited. With one of
    // two callers left there must be no signal yet.
    ASSERT_TRUE(backup_test::pumpUntil([&] { return watch.count() == 1; }));
    EXPECT_EQ(ends, 0);
    bus.disconnect(QStringLiteral("second"));
    ASSERT_TRUE(backup_test::pumpUntil([&] { return ends == 1; }));
}

TEST_F(Callers, ACallerThatIsAlreadyGoneCountsAsLeft) {
    CallerWatch watch(bus.connect(QStringLiteral("module")));
    int ends = 0;
    QObject::connect(&watch, &CallerWatch::lastCallerLeft, [&ends] { ++ends; });
    // No connection of this bus holds that name. The signal comes from within add(), since ends is
    // checked without running the loop, so the handler must be connected first.
    watch.add(QStringLiteral(":1.999"));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(watch.count(), 0);
}

TEST_F(Callers, ABusThatIsGoneEndsTheWatch) {
    CallerWatch watch(bus.connect(QStringLiteral("module")));
    int ends = 0;
    QObject::connect(&watch, &CallerWatch::lastCallerLeft, [&ends] { ++ends; });
    watch.add(bus.connect(QStringLiteral("first")).baseService());
    bus.bus().stop();
    // The test asks for at least one signal and leaves open whether more follow.
    ASSERT_TRUE(backup_test::pumpUntil([&] { return ends >= 1; }));
}

}  // namespace
}  // namespace backup
