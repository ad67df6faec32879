// The printout rule fed from a cycle thread: the episode list is shared, and the event and the print
// job of a serious episode appear on the main thread.

#include "events/eventlog/rp_dunmore.h"
#include "events/store/event_file_facade.h"
#include "foundation/settings/program_dir_fixture.h"
#include "platform/qt_test_app.h"

#include <QMetaObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace events::eventlog {
namespace {

class RpDunmoreThreadTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}));
    }
    void TearDown() override {
        eventFileExit();
        ProgramDirTest::TearDown();
    }
};

TEST_F(RpDunmoreThreadTest, CycleThreadEpisodesAreWrittenAndQueuedOnTheMainThread) {
    QThread* mainThread = QThread::currentThread();
    std::atomic<int> jobs{0};
    std::atomic<int> offMain{0};
    RpDunmoreServices s;
    s.lineInfo = [&](std::int32_t) {
        if (QThread::currentThread() != mainThread)
            ++offMain;
        RpLineInfo info;
        info.exists = true;
        info.channel = "Ixon 1: K";
        info.upper = 8.0;
        info.lower = kNoLimit;
        return info;
    };
    s.postToMain = [](std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
    s.queueJob = [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        if (QThread::currentThread() != mainThread)
            ++offMain;
        ++jobs;
    };
    TRpDunmoreAlertClass rule(s);
    constexpr int kLines = 4;
    constexpr int kEpisodes = 50;
    std::thread cycle([&] {
        for (int e = 0; e < kEpisodes; ++e) {
            for (int line = 0; line < kLines; ++line) {
                const std::int32_t t = 1000000 + e * 20000;
                examineRpDunmore(rule, line, t, 20.0, kNoLimit, 8.0, "°C");
                examineRpDunmore(rule, line, t + 60, 7.0, kNoLimit, 8.0, "°C");
            }
        }
    });
    // Meanwhile the main thread asks the rule as a line being destroyed would.
    for (int i = 0; i < 200; ++i)
        rule.isRegistered(i % kLines);
    cycle.join();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return jobs.load() == kLines * kEpisodes; }));
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(eventFile()->getOverflowCount(), kLines * kEpisodes);
}

}  // namespace
}  // namespace events::eventlog
