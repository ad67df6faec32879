// The starter of the filtered value list's copy with real child processes: observers hear of the
// start and of the end, a failed start ends at once, and closing a running copy ends it.

#include "mainwindow/valuelist/process_starter.h"
#include "platform/qt_test_app.h"

#include <csignal>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::valuelist;

// Starts small shell programs through tMainListProcessStarter and counts in plain observers how
// often a start and an end are announced. The observers are registered by pointer before Run is
// called. Start counts are checked as soon as Run returns, while ends are awaited by pumping the
// event loop. The last test lets the starter go out of scope with its child still running and then
// probes the child's process id.
struct RecordingObserver : MainListStarterObserver {
    int started = 0;
    int ended = 0;
    void mainListProcessStarted() override { ++started; }
    void mainListProcessEnded() override { ++ended; }
};

TEST(MainListProcessStarter, ObserversHearOfStartAndEndOnce) {
    testsupport::coreApp();
    tMainListProcessStarter starter;
    RecordingObserver a;
    RecordingObserver b;
    starter.AddObServer(&a);
    starter.AddObServer(&a);  // a window is added once
    starter.AddObServer(&b);
    ASSERT_TRUE(starter.Run(QStringLiteral("\"/bin/sh\" -c \"exit 0\"")));
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(b.started, 1);
    testsupport::pumpUntil([&] { return !starter.running() && a.ended > 0; });
    EXPECT_EQ(a.ended, 1);
    EXPECT_EQ(b.ended, 1);

    // b leaves with one start and one end counted, so the second run has to bring a to 2 and 2
    // while b.started stays at 1.
    starter.delObserver(&b);
    ASSERT_TRUE(starter.Run(QStringLiteral("/bin/true")));
    testsupport::pumpUntil([&] { return a.ended == 2; });
    EXPECT_EQ(a.started, 2);
    EXPECT_EQ(a.ended, 2);
    EXPECT_EQ(b.started, 1) << "a window that left hears nothing";
}

TEST(MainListProcessStarter, AFailedStartEndsAtOnceSoNoButtonStaysDisabled) {
    testsupport::coreApp();
    tMainListProcessStarter starter;
    RecordingObserver o;
    starter.AddObServer(&o);
    EXPECT_FALSE(starter.Run(QStringLiteral("\"/no/such/program\" /Y \"x\"")));
    testsupport::pumpUntil([&] { return o.ended > 0; });
    EXPECT_EQ(o.started, 0);
    EXPECT_EQ(o.ended, 1);
    EXPECT_FALSE(starter.running());
}

TEST(MainListProcessStarter, OneCopyAtATimeAndProgramEndClosesARunningCopy) {
    testsupport::coreApp();
    RecordingObserver o;
    qint64 pid = 0;
    {
        tMainListProcessStarter starter;
        starter.AddObServer(&o);
        ASSERT_TRUE(starter.Run(QStringLiteral("/bin/sleep 60")));
        EXPECT_TRUE(starter.running());
        pid = starter.processId();
        EXPECT_GT(pid, 0);
        EXPECT_FALSE(starter.Run(QStringLiteral("/bin/sleep 60"))) << "a second copy is not started";
        EXPECT_EQ(o.started, 1);
    }  // program end
    // Signal 0 delivers nothing and only asks whether the process exists. A zombie would still be
    // found, so the nonzero result needs the sleep to be reaped as well as ended.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the copy has ended";
}

}  // namespace
