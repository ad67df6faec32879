#include "foundation/time/delay_ticks.h"

#include "platform/message_target.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace foundation::time {
namespace {

// DelayTicks on a hand-moved clock. Every move of the clock is a call queued to the main thread while
// it waits, so the moves show both that the main thread's events kept flowing and after how many ticks
// the wait ended. After each move a second queued call makes sure the wait has looked at the clock
// before the next move is queued.
TEST(DelayTicks, KeepsEventsFlowingAndEndsAfterItsTicks) {
    testsupport::coreApp();
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    platform::MessageTarget mainTarget;

    for (std::int64_t ticks : {0, 1, 3, 18}) {
        SCOPED_TRACE(ticks);
        std::atomic<bool> returned{false};
        std::atomic<int> moves{0};
        std::atomic<int> handled{0};
        auto queue = [&](std::function<void()> call) {
            const int before = handled;
            mainTarget.postCall([&, call] {
                call();
                ++handled;
            });
            while (handled == before && !returned)
                std::this_thread::yield();
        };
        std::thread mover([&] {
            while (!returned) {
                queue([&] {
                    if (returned)
                        return;
                    clock.advance(1);
                    ++moves;
                });
                queue([] {});
            }
        });
        const std::int64_t start = clock.now();
        DelayTicks(ticks);
        returned = true;
        mover.join();
        QCoreApplication::processEvents();  // calls still queued find the wait over
        // A wait of n ticks ends once the clock has gone beyond its start tick plus n: it lasts at
        // least n whole ticks of 55 ms, whatever part of the first tick had passed.
        EXPECT_EQ(moves, ticks + 1);
        EXPECT_EQ(clock.now(), start + ticks + 1);
    }
    platform::setTickClock(nullptr);
}

}  // namespace
}  // namespace foundation::time
