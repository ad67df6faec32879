#include "measuring/cycle/steuer.h"

#include "cycle_fakes.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::cycle;
using measuring::testing::at;

namespace {

// A controller on a hand-set clock whose measure callback does what the main window's does with the
// time queue: it pushes the held cycle time.
class CycleFixture : public ::testing::Test {
protected:
    explicit CycleFixture(std::int32_t startTime = at(2024, 3, 5, 10, 0, 7)) : clock(startTime) {
        steuer.setOnMessung([this](TSteuer&) {
            measured.push_back(clock.held());
            const bool r = results.empty() || results.front();
            if (!results.empty()) {
                results.pop_front();
            }
            if (r) {
                queue.PushTime(clock.held());  // only a measured cycle enters the queue
            }
            return r;
        });
        steuer.setOnUpdate([this](TSteuer&) { ++updates; });
        steuer.setOnEnde([this](TSteuer&) { ends.push_back(clock.now()); });
    }

    // Ticks every 100 ms for the given number of milliseconds (the first tick at the current time).
    void run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 100) {
            steuer.doUpDate();
            clock.advanceMs(100);
        }
    }

    measuring::testing::FakeCycleClock clock;
    measuring::testing::FakeCycleSettings settings;
    measuring::testing::FakeTimeQueue queue;
    tCycleCallClass calls;
    std::vector<bool> cycleFlag;
    TSteuer steuer{settings, queue, clock, calls, [this](bool f) { cycleFlag.push_back(f); }};

    std::vector<std::int32_t> measured;
    std::deque<bool> results;
    int updates = 0;
    std::vector<std::int32_t> ends;
};

TEST_F(CycleFixture, FirstCycleOfAMinuteGridAfterACountDown) {
    settings.zyklus = 60;
    settings.anfang = at(2024, 1, 1, 0, 0, 0);  // a start time kept in the settings is cleared
    settings.ende = at(2024, 1, 1, 0, 0, 0);
    steuer.Initialize();
    EXPECT_EQ(steuer.State(), 1);
    EXPECT_EQ(settings.anfang, at(2024, 3, 5, 10, 1, 0));
    EXPECT_EQ(settings.ende, ft::kInvalidTime);

    steuer.doUpDate();
    EXPECT_EQ(steuer.SecsToNext(), 53);
    EXPECT_EQ(updates, 1);  // the count-down is shown in state 1

    run(53'000 - 100);  // up to 10:00:59.9
    EXPECT_TRUE(measured.empty());
    EXPECT_EQ(steuer.SecsToNext(), 1);

    clock.set(at(2024, 3, 5, 10, 1, 0));
    steuer.doUpDate();
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0], at(2024, 3, 5, 10, 1, 0));  // stamped with the grid time
    EXPECT_EQ(steuer.State(), 2);
    EXPECT_EQ(steuer.NextMess(), at(2024, 3, 5, 10, 2, 0));
    EXPECT_EQ((std::vector<bool>{true, false}), cycleFlag);  // the hub's flag is set only for the cycle
}

TEST(CycleGrid, StartTimesOnTheGrid) {
    struct Case {
        const char* what;
        std::int32_t now;
        std::int32_t cycle;
        std::int32_t start;
    };
    const Case cases[] = {
        {"exactly on the minute", at(2024, 3, 5, 10, 1, 0), 60, at(2024, 3, 5, 10, 1, 0)},
        {"a day: next midnight", at(2024, 3, 5, 14, 7, 9), 86400, at(2024, 3, 6, 0, 0, 0)},
        {"quarter hours", at(2024, 3, 5, 14, 7, 9), 900, at(2024, 3, 5, 14, 15, 0)},
        {"last day of February, leap year", at(2024, 2, 28, 23, 0, 1), 86400, at(2024, 2, 29, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        measuring::testing::FakeCycleClock clock(c.now);
        measuring::testing::FakeCycleSettings settings;
        measuring::testing::FakeTimeQueue queue;
        tCycleCallClass calls;
        settings.zyklus = c.cycle;
        TSteuer steuer(settings, queue, clock, calls, [](bool) {});
        std::vector<std::int32_t> measured;
        steuer.setOnMessung([&](TSteuer&) {
            measured.push_back(clock.held());
            return true;
        });
        steuer.Initialize();
        EXPECT_EQ(settings.anfang, c.start) << c.what;
        clock.set(c.start);
        steuer.doUpDate();
        EXPECT_EQ(measured, std::vector<std::int32_t>{c.start}) << c.what;
        EXPECT_EQ(steuer.NextMess(), c.start + c.cycle) << c.what;
    }
}

TEST_F(CycleFixture, ALateTickRunsOneCycleForTheLatestDueGridPoint) {
    settings.zyklus = 10;
    const std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    clock.set(t);
    steuer.Initialize();
    steuer.doUpDate();  // first cycle at t
    ASSERT_EQ(measured, std::vector<std::int32_t>{t});
    EXPECT_EQ(steuer.NextMess(), t + 10);

    std::vector<std::pair<std::int32_t, std::int32_t>> skipped;
    steuer.setOnSkipped(
        [&](TSteuer&, std::int32_t first, std::int32_t last) { skipped.emplace_back(first, last); });
    clock.set(t + 10 + 35);  // NextMess = t + 10; the cycle thread was blocked for 35 s
    steuer.doUpDate();
    EXPECT_EQ(measured, (std::vector<std::int32_t>{t, t + 40}));
    EXPECT_EQ(steuer.NextMess(), t + 50);
    // The grid points passed over are told, once each.
    using Run = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(skipped, (std::vector<Run>{{t + 10, t + 30}}));
    run(10'000);
    EXPECT_EQ(skipped.size(), 1u) << "a cycle on time skips nothing";
}

TEST_F(CycleFixture, ALongCycleSkipsTheGridPointsItOverran) {
    settings.zyklus = 10;
    const std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    clock.set(t);
    steuer.Initialize();
    steuer.setOnMessung([this](TSteuer&) {
        measured.push_back(clock.held());
        clock.advanceMs(25'000);  // the cycle itself takes 25 s
        return true;
    });
    std::vector<std::pair<std::int32_t, std::int32_t>> skipped;
    steuer.setOnSkipped(
        [&](TSteuer&, std::int32_t first, std::int32_t last) { skipped.emplace_back(first, last); });
    steuer.doUpDate();
    EXPECT_EQ(steuer.NextMess(), t + 30);  // first grid point after the cycle ended at t + 25
    using Run = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(skipped, (std::vector<Run>{{t + 10, t + 20}}));
}

TEST_F(CycleFixture, CycleTimeZeroMeasuresOncePerSecond) {
    settings.zyklus = 0;
    clock.set(at(2024, 3, 5, 10, 0, 0));
    steuer.Initialize();
    EXPECT_EQ(steuer.State(), 0);
    int beforeCalls = 0;
    calls.addBeforeCycle(CycleCallHandle(), [&](tCycleCallClass&) { ++beforeCalls; });
    run(3000);  // 30 ticks
    const std::int32_t t = at(2024, 3, 5, 10, 0, 0);
    EXPECT_EQ(measured, (std::vector<std::int32_t>{t, t + 1, t + 2}));
    EXPECT_EQ(beforeCalls, 0);                                            // never with a cycle time of 0
    EXPECT_EQ(std::count(cycleFlag.begin(), cycleFlag.end(), true), 30);  // a cycle is attempted per tick
}

TEST_F(CycleFixture, AClockSetBackSkipsTheGridTimesAlreadyMeasured) {
    settings.zyklus = 60;
    const std::int32_t t0 = at(2024, 3, 5, 10, 0, 0);
    clock.set(t0);
    steuer.Initialize();
    run(10 * 60'000 + 100);  // cycles at 10:00 .. 10:10
    ASSERT_EQ(measured.size(), 11u);
    measured.clear();

    // The main window's reaction to the clock-jumped message.
    clock.set(at(2024, 3, 5, 10, 5, 30));
    steuer.SetMustInitialize(true);
    settings.anfang = ft::kInvalidTime;
    steuer.doUpDate();  // a tick in between does nothing
    steuer.InitializeAfterTimeChange();
    EXPECT_FALSE(steuer.MustInitialize());

    int onCycle = 0;
    calls.addOnCycle(CycleCallHandle(), [&](tCycleCallClass&) { ++onCycle; });
    run(7 * 60'000);  // up to 10:12:30
    EXPECT_EQ(measured, (std::vector<std::int32_t>{t0 + 11 * 60, t0 + 12 * 60}));
    EXPECT_EQ(onCycle, 7);  // 10:06 .. 10:12: the skipped cycles still run their callbacks
}

TEST_F(CycleFixture, AFailedMeasurementRetriesTheSameCycleTime) {
    settings.zyklus = 10;
    const std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    clock.set(t);
    steuer.Initialize();
    results = {false, false, true, false, true};
    steuer.doUpDate();  // first cycle fails: due again at its start time
    EXPECT_EQ(steuer.NextMess(), t);
    clock.advanceMs(100);
    steuer.doUpDate();
    clock.advanceMs(100);
    steuer.doUpDate();  // succeeds
    EXPECT_EQ(steuer.NextMess(), t + 10);
    clock.set(t + 10);
    steuer.doUpDate();  // fails
    clock.advanceMs(1000);
    steuer.doUpDate();  // the same time again
    EXPECT_EQ(measured, (std::vector<std::int32_t>{t, t, t, t + 10, t + 10}));
    EXPECT_EQ(steuer.NextMess(), t + 20);
}

TEST_F(CycleFixture, ARelativeEndFiresOnce) {
    settings.zyklus = 60;
    settings.relEnde = 3600;
    clock.set(at(2024, 3, 5, 10, 0, 0));
    steuer.Initialize();
    run(2 * 3600'000);
    EXPECT_EQ(ends, std::vector<std::int32_t>{at(2024, 3, 5, 11, 0, 0)});
    EXPECT_EQ(settings.ende, ft::kInvalidTime);
}

TEST_F(CycleFixture, ARelativeEndAlsoEndsACycleTimeOfZero) {
    settings.zyklus = 0;
    settings.relEnde = 5;
    clock.set(at(2024, 3, 5, 10, 0, 0));
    steuer.Initialize();
    run(20'000);
    EXPECT_EQ(ends, std::vector<std::int32_t>{at(2024, 3, 5, 10, 0, 5)});
}

TEST_F(CycleFixture, BeforeCycleCallbacksRunInTheLastTwoSecondsAndOnTheCycleTick) {
    settings.zyklus = 10;
    const std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    clock.set(t - 5);
    steuer.Initialize();
    std::vector<std::int32_t> before;
    calls.addBeforeCycle(CycleCallHandle(), [&](tCycleCallClass&) { before.push_back(clock.now()); });
    run(5000 + 100);              // the count-down to the first cycle at t, then its tick
    EXPECT_TRUE(before.empty());  // not before the first cycle
    run(10'000 - 100);            // up to the tick before t + 10
    // Ticks from t + 8.0 to t + 9.9 (secs to next <= 2), 20 of them.
    ASSERT_EQ(before.size(), 20u);
    EXPECT_EQ(before.front(), t + 8);
    steuer.doUpDate();  // the cycle's own tick
    EXPECT_EQ(before.size(), 21u);
    EXPECT_EQ(measured.back(), t + 10);
}

TEST_F(CycleFixture, MustInitializeMakesADueCycleDoNothing) {
    settings.zyklus = 60;
    clock.set(at(2024, 3, 5, 10, 0, 0));
    steuer.Initialize();
    int onCycle = 0;
    calls.addOnCycle(CycleCallHandle(), [&](tCycleCallClass&) { ++onCycle; });
    steuer.SetMustInitialize(true);
    steuer.doUpDate();
    EXPECT_TRUE(measured.empty());
    EXPECT_EQ(onCycle, 0);
    EXPECT_TRUE(cycleFlag.empty());
    EXPECT_EQ(steuer.NextMess(), at(2024, 3, 5, 10, 1, 0));  // counted as done
}

TEST_F(CycleFixture, AnExceptionFromACallbackLeavesTheControllerUsable) {
    settings.zyklus = 60;
    clock.set(at(2024, 3, 5, 10, 0, 0));
    steuer.Initialize();
    steuer.setOnMessung([](TSteuer&) -> bool { throw std::runtime_error("logger gone"); });
    EXPECT_THROW(steuer.doUpDate(), std::runtime_error);
    EXPECT_FALSE(steuer.Busy());
    EXPECT_EQ((std::vector<bool>{true, false}), cycleFlag);

    steuer.setOnMessung([this](TSteuer&) {
        measured.push_back(clock.held());
        return true;
    });
    steuer.doUpDate();  // the state went to running; the cycle at 10:00 is still due
    EXPECT_EQ(measured, std::vector<std::int32_t>{at(2024, 3, 5, 10, 0, 0)});
}

TEST(CycleClock, TheProgramStampsACycleThroughTheDateTimeService) {
    const auto fixed = std::chrono::system_clock::now();
    ft::rlm().setClockForTesting([fixed] { return fixed; });
    RlmCycleClock clock;
    measuring::testing::FakeCycleSettings settings;
    measuring::testing::FakeTimeQueue queue;
    tCycleCallClass calls;
    settings.zyklus = 1;
    TSteuer steuer(settings, queue, clock, calls, [](bool) {});
    std::int32_t stamped = ft::kInvalidTime;
    steuer.setOnMessung([&](TSteuer&) {
        stamped = ft::rlm().GetTimeHolded();
        return true;
    });
    steuer.Initialize();
    steuer.doUpDate();
    const std::int32_t now = ft::rlm().GMD();
    ft::rlm().setClockForTesting({});
    EXPECT_EQ(stamped, now);
}

}  // namespace
