#include "foundation/app/compare_time_thread.h"

#include "foundation/services.h"
#include "foundation/time/rlm.h"
#include "platform/qt_test_app.h"

#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace foundation::app {
namespace {

using testsupport::pumpUntil;

// A clock that shows what the test sets and counts how often the watcher has read it.
struct HandClock {
    std::atomic<std::int32_t> now{-1000000};
    std::atomic<int> reads{0};

    TCompareTimeThread::Clock clock() {
        return [this] {
            const std::int32_t value = now.load();
            ++reads;
            return value;
        };
    }
    // Waits until the watcher has read the clock twice more, so that it has compared the value set
    // before with the one before that.
    bool waitForTwoReadings() {
        const int target = reads.load() + 2;
        return pumpUntil([&] { return reads.load() >= target; });
    }
};

class ClockJumpWatcher : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::coreApp();
        window_.setHandler(main_messages::kClockJumped, [this](platform::WParam w, platform::LParam l) {
            posts_.push_back({w, l});
            return 0;
        });
    }

    platform::MessageTarget window_;
    std::vector<std::pair<platform::WParam, platform::LParam>> posts_;
};

TEST_F(ClockJumpWatcher, JumpsOfMoreThanOneSecondEitherWayPostOneMessageEach) {
    HandClock hand;
    TCompareTimeThread watcher(hand.clock());
    watcher.CallerHandle(window_.handle());
    watcher.Resume();
    ASSERT_TRUE(hand.waitForTwoReadings());

    struct Step {
        std::int32_t move;
        size_t postsAfter;
    } steps[] = {
        {0, 0},   // standing still
        {+1, 0},  // exactly one second between two readings is no jump
        {+2, 1}, {-2, 2},    {+1, 2},
        {-1, 2}, {+3600, 3},  // the change to summer time, as a wall clock without time zone sees it
    };
    for (const Step& step : steps) {
        hand.now += step.move;
        ASSERT_TRUE(hand.waitForTwoReadings());
        QCoreApplication::processEvents();
        EXPECT_EQ(posts_.size(), step.postsAfter) << "after a move of " << step.move;
    }
    for (const auto& [w, l] : posts_) {
        EXPECT_EQ(w, 0u);
        EXPECT_EQ(l, 0);
    }
    watcher.Terminate();
    watcher.WaitFor();
}

TEST_F(ClockJumpWatcher, WithoutATargetNothingIsPostedAndATargetSetLaterIsUsed) {
    HandClock hand;
    TCompareTimeThread watcher(hand.clock());
    watcher.Resume();
    ASSERT_TRUE(hand.waitForTwoReadings());
    hand.now += 10;
    ASSERT_TRUE(hand.waitForTwoReadings());
    QCoreApplication::processEvents();
    EXPECT_TRUE(posts_.empty());

    watcher.CallerHandle(window_.handle());
    hand.now -= 10;
    ASSERT_TRUE(hand.waitForTwoReadings());
    EXPECT_TRUE(pumpUntil([&] { return posts_.size() == 1; }));
}

TEST_F(ClockJumpWatcher, ATerminatedWatcherEndsAtOnceAndFreesItselfWhenAsked) {
    HandClock hand;
    auto* created = new TCompareTimeThread(hand.clock());
    QPointer<TCompareTimeThread> watcher = created;
    created->setFreeOnTerminate(true);
    created->CallerHandle(window_.handle());
    created->Resume();
    ASSERT_TRUE(hand.waitForTwoReadings());
    created->Terminate();
    EXPECT_TRUE(created->Terminated());
    // Outside a running event loop deferred deletions wait to be asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watcher.isNull());
    const int readsAtEnd = hand.reads.load();
    hand.now += 100;
    QThread::msleep(2 * TCompareTimeThread::kWaitMilliseconds);
    QCoreApplication::processEvents();
    EXPECT_EQ(hand.reads.load(), readsAtEnd);
    EXPECT_TRUE(posts_.empty());
}

TEST_F(ClockJumpWatcher, ReadsTheTimeServiceWhenNoClockIsGiven) {
    // The time service on a wall clock the test moves; it counts the watcher's readings.
    std::atomic<std::int64_t> wallSeconds{1'718'445'600};  // 15.06.2024 10:00:00 UTC
    std::atomic<int> reads{0};
    time::rlm().setClockForTesting([&] {
        ++reads;
        return std::chrono::system_clock::time_point(std::chrono::seconds(wallSeconds.load()));
    });
    const auto realClock = qScopeGuard([] { time::rlm().setClockForTesting({}); });
    const auto twoMoreReadings = [&] {
        const int target = reads.load() + 2;
        return pumpUntil([&] { return reads.load() >= target; });
    };
    TCompareTimeThread watcher;
    watcher.CallerHandle(window_.handle());
    watcher.Resume();
    ASSERT_TRUE(twoMoreReadings()) << "the watcher reads the time service";
    QCoreApplication::processEvents();
    EXPECT_TRUE(posts_.empty()) << "a standing clock is no jump";
    wallSeconds += 10;
    ASSERT_TRUE(twoMoreReadings());
    EXPECT_TRUE(pumpUntil([&] { return posts_.size() == 1; })) << "the service's jump is seen";
    watcher.Terminate();
    watcher.WaitFor();
}

}  // namespace
}  // namespace foundation::app
