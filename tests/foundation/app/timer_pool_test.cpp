/*
 * Checks a pool that runs many interval timers and calls each callback with its handle and the
 * elapsed time. Most tests replace the pool's clock with a number they move by hand and call
 * fireDue themselves, so the tick counts are exact and no time is spent waiting. The last test
 * keeps the real clock and lets the event loop drive the pool.
 */
#include "foundation/app/timer_pool.h"

#include "platform/qt_test_app.h"

#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace foundation::app {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

// A pool on a clock that the test moves.
struct PoolOnTestClock {
    std::int64_t now = 1000;
    TimerPool pool;
    PoolOnTestClock() {
        // The clock captures this, so the struct must stay where it was created and not be copied.
        pool.setClock([this] { return now; });
    }
    // Moves in steps and fires after each one, as one big jump would merge ticks. ms should be a
    // multiple of step: 250 with steps of 100 moves the clock by 300.
    void advance(std::int64_t ms, std::int64_t step = 100) {
        for (std::int64_t t = 0; t < ms; t += step) {
            now += step;
            pool.fireDue();
        }
    }
};

TEST(TimerPool, EachTimerTicksAtItsOwnInterval) {
    coreApp();
    PoolOnTestClock c;
    std::map<int, int> ticks;
    std::map<int, std::int64_t> lastElapsed;
    auto count = [&](int handle, int, std::int64_t elapsed) {
        ++ticks[handle];
        lastElapsed[handle] = elapsed;
    };
    const int panel = c.pool.add(500, count);
    const int events = c.pool.add(1000, count);
    const int edit = c.pool.add(2000, count);
    c.advance(4000);
    // 4000 ms hold 8 intervals of 500, 4 of 1000 and 2 of 2000. The elapsed time counts from the
    // registration, so the second edit tick reports 4000 and not 2000.
    EXPECT_EQ(ticks[panel], 8);
    EXPECT_EQ(ticks[events], 4);
    EXPECT_EQ(ticks[edit], 2);
    EXPECT_EQ(lastElapsed[edit], 4000);
}

TEST(TimerPool, ALateTickIsNotRepeated) {
    coreApp();
    PoolOnTestClock c;
    int ticks = 0;
    c.pool.add(500, [&](int, int, std::int64_t) { ++ticks; });
    c.now += 2600;  // the main thread was busy for five intervals
    c.pool.fireDue();
    EXPECT_EQ(ticks, 1);
    // The next tick is due one interval after the late one, at 2600 + 500 = 3100 ms. At 3000
    // nothing fires; the further 100 ms bring it.
    c.advance(400);
    EXPECT_EQ(ticks, 1);
    c.advance(100);
    EXPECT_EQ(ticks, 2);
}

// An edit turns red and registers a 2 s timer that restores it and removes itself.
TEST(TimerPool, ACallbackMayRemoveItsOwnTimer) {
    coreApp();
    PoolOnTestClock c;
    bool red = true;
    int handle = -1;
    handle = c.pool.add(2000, [&](int h, int, std::int64_t) {
        red = false;
        // Removes the entry while fireDue is still calling it, so the pool must cope with losing a
        // timer in the middle of its pass.
        c.pool.remove(h);
    });
    c.advance(1900);
    EXPECT_TRUE(red);
    c.advance(100);
    EXPECT_FALSE(red);
    EXPECT_FALSE(c.pool.contains(handle));
    c.advance(5000);
    EXPECT_EQ(c.pool.count(), 0);
}

TEST(TimerPool, HandlesAreSixteenBitAndNotReusedAtOnce) {
    coreApp();
    PoolOnTestClock c;
    auto none = [](int, int, std::int64_t) {};
    // A zero interval or an empty callback is refused with -1; valid handles start at 1.
    EXPECT_EQ(c.pool.add(0, none), -1);
    EXPECT_EQ(c.pool.add(500, {}), -1);

    const int a = c.pool.add(500, none);
    const int b = c.pool.add(500, none);
    EXPECT_GE(a, 1);
    EXPECT_NE(a, b);
    c.pool.remove(a);
    // A number just given back is not handed out next, so an old handle does not at once name a
    // new timer.
    EXPECT_NE(c.pool.add(500, none), a);

    // Going round the whole range skips the numbers still in use.
    for (int i = 0; i < 40000; ++i) {
        // 40000 rounds exceed the 32767 possible handles, so the numbering wraps at least once
        // while b is still registered.
        const int h = c.pool.add(500, none);
        ASSERT_GE(h, 1);
        ASSERT_LE(h, 32767);
        ASSERT_NE(h, b);
        c.pool.remove(h);
    }
}

TEST(TimerPool, AClosingWindowRemovesAllItsTimers) {
    coreApp();
    PoolOnTestClock c;
    // Only the addresses of these two serve, as owner keys; their values do not matter.
    int windowA = 0, windowB = 0;
    int ticksA = 0, ticksB = 0;
    c.pool.add(
        500, [&](int, int, std::int64_t) { ++ticksA; }, &windowA);
    c.pool.add(
        1000, [&](int, int, std::int64_t) { ++ticksA; }, &windowA);
    c.pool.add(
        500, [&](int, int, std::int64_t) { ++ticksB; }, &windowB);
    // Drops both timers of windowA, whatever their interval. windowB keeps ticking: 1000 / 500 =
    // 2.
    c.pool.removeOwner(&windowA);
    c.advance(1000);
    EXPECT_EQ(ticksA, 0);
    EXPECT_EQ(ticksB, 2);
}

TEST(TimerPool, RealTimersTickOnTheMainThread) {
    coreApp();
    TimerPool pool;
    int ticks = 0;
    bool onMain = true;
    pool.add(5, [&](int, int, std::int64_t) {
        ++ticks;
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    // Processing events drives the timers here, with no call to fireDue. At least three is asked
    // for, as more may fire before the check.
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace foundation::app
