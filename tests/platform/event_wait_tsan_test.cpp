#include "platform/event_wait.h"
#include "platform/qt_test_app.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A condition that another thread sets, waking the wait point as the contract asks.
struct Flag {
    WaitPoint point;
    std::atomic<bool> value{false};
    void set() {
        value = true;
        point.wake();
    }
    bool operator()() const { return value.load(); }
};

}  // namespace

TEST(EventWait, BlockingWaitEndsWhenAnotherThreadSetsTheCondition) {
    Flag flag;
    bool result = false;
    std::thread waiter([&] { result = waitFor(flag.point, std::ref(flag), Deadline::never()); });
    std::this_thread::sleep_for(20ms);
    flag.set();
    waiter.join();
    EXPECT_TRUE(result);
}

TEST(EventWait, BlockingWaitOnHandMovedClockEndsOnlyWhenTheClockPassesTheDeadline) {
    ManualTickClock clock;
    Flag never;
    bool result = true;
    // Started here, not in the waiter: a waiter that starts late must not move the deadline on.
    const TickTimer timer(clock, 10);
    std::thread waiter([&] { result = waitFor(never.point, std::ref(never), Deadline::at(timer)); });
    ASSERT_TRUE(testsupport::eventually([&] { return clock.waitCount() == 1; }));
    EXPECT_EQ(clock.advanceAndSettle(10), 1) << "10 ticks on the clock are not yet beyond the expiry tick";
    EXPECT_EQ(clock.advanceAndSettle(1), 0) << "one tick more ends the wait";
    waiter.join();
    EXPECT_FALSE(result);
}

TEST(EventWait, MainThreadWaitKeepsQueuedCallsRunning) {
    testsupport::coreApp();
    Flag flag;
    std::atomic<int> queuedCalls{0};
    // Queued calls for the main thread: they can only run inside the wait, which another thread
    // ends once it has seen all of them.
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ++queuedCalls; }, Qt::QueuedConnection);
    }
    std::thread other([&] {
        while (queuedCalls.load() < 3)
            std::this_thread::sleep_for(1ms);
        flag.set();
    });
    const TickTimer limit(secondsToTicks(10));
    EXPECT_TRUE(waitFor(flag.point, std::ref(flag), Deadline::at(limit)));
    other.join();
    EXPECT_EQ(queuedCalls.load(), 3);
}

TEST(EventWait, MainThreadPauseLastsItsTicksAndRunsTimers) {
    testsupport::coreApp();
    SteadyTickClock clock(5ms);
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    timer.start(1);
    const std::int64_t start = clock.now();
    const TickTimer pause(clock, 4);
    waitUntil(Deadline::at(pause));
    EXPECT_GE(clock.now(), start + 5) << "a pause of 4 ticks ends once the clock is beyond them";
    EXPECT_GT(timerRuns, 0);
}

TEST(EventWait, MainThreadWaitOnHandMovedClockEndsWhenAnotherThreadMovesIt) {
    testsupport::coreApp();
    ManualTickClock clock;
    const TickTimer timeout(clock, 2);
    int settledAtTwo = -1;
    std::thread mover([&] {
        // Once the main thread waits: two ticks do not end the wait, three do.
        if (testsupport::eventually([&] { return clock.waitCount() == 1; }))
            settledAtTwo = clock.advanceAndSettle(2);
        else
            clock.advance(2);
        clock.advance(1);
    });
    Flag never;
    EXPECT_FALSE(waitFor(never.point, std::ref(never), Deadline::at(timeout)));
    EXPECT_EQ(clock.now(), 3);
    mover.join();
    EXPECT_EQ(settledAtTwo, 1);
}

TEST(EventWait, EventDrivenThreadWaitServesItsOwnEvents) {
    // A thread that owns event-driven objects finishes its waits through its own events.
    testsupport::coreApp();
    bool result = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        markEventDrivenThread();
        QObject context;
        Flag flag;
        QTimer::singleShot(5, &context, [&] { flag.set(); });
        result = waitFor(flag.point, std::ref(flag), Deadline::after(10s));
    }));
    thread->start();
    thread->wait();
    EXPECT_TRUE(result);
}
