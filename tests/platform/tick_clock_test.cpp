/*
 * Checks the conversion of seconds to ticks, the expiry rule of TickTimer, and the clocks below
 * it. ManualTickClock moves only when told, which makes the expiry checks exact; SteadyTickClock
 * is tested against real time.
 */
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform;

TEST(TickClock, SecondsConvertAsTheProtocolAlwaysDid) {
    struct Case {
        std::int64_t seconds, ticks;
    };
    // The expected values fit 18.2 ticks a second, rounded down: 5 s give 91, and 17 s give 309
    // from 309.4.
    for (const Case& c :
         {Case{0, 0}, {1, 18}, {2, 36}, {3, 54}, {4, 72}, {5, 91}, {7, 127}, {10, 182}, {17, 309}}) {
        EXPECT_EQ(secondsToTicks(c.seconds), c.ticks) << c.seconds << " s";
    }
}

TEST(TickClock, TimerExpiresOnlyBeyondItsExpiryTick) {
    ManualTickClock clock;
    clock.advance(5);
    TickTimer timer(clock, 3);
    EXPECT_EQ(timer.expiryTick(), 8);
    clock.advance(3);
    EXPECT_FALSE(timer.expired()) << "a wait of n ticks lasts at least n ticks";
    clock.advance(1);
    EXPECT_TRUE(timer.expired());

    // The clock shows 9 here, so the new expiry tick is 11; three more ticks bring it to 12, just
    // beyond.
    timer.restart(2);  // a reply byte extends the time-out
    EXPECT_FALSE(timer.expired());
    clock.advance(3);
    EXPECT_TRUE(timer.expired());
}

TEST(TickClock, SteadyClockCountsTicksOfItsLength) {
    using namespace std::chrono;
    SteadyTickClock clock(milliseconds(2));
    const std::int64_t start = clock.now();
    std::this_thread::sleep_until(*clock.momentOf(start + 5));
    EXPECT_GE(clock.now(), start + 5) << "the moment of a tick is never before the clock shows it";
    EXPECT_LT(*clock.momentOf(start + 5), *clock.momentOf(start + 6));
}

TEST(TickClock, ProgramClockIsReplaceableForTests) {
    ManualTickClock manual;
    setTickClock(&manual);
    manual.advance(40);
    EXPECT_EQ(tickClock().now(), 40);
    EXPECT_FALSE(tickClock().momentOf(41).has_value()) << "a hand-moved clock has no real moments";
    // The program's clock must not keep pointing to the local one after this test; nullptr brings
    // back a clock with real moments.
    setTickClock(nullptr);
    EXPECT_TRUE(tickClock().momentOf(41).has_value());
}
