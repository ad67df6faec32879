#include "measuring/cycle/steuer.h"

#include "cycle_fakes.h"
#include "foundation/time/rlm.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::cycle;
using measuring::testing::at;

namespace {

using testsupport::InTimeZone;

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

// A controller on a hand-set clock with the given cycle time; it records the held time of each cycle it
// measures, and each measurement succeeds.
struct GridRig {
    GridRig(std::int32_t now, std::int32_t cycle) : clock(now) {
        settings.zyklus = cycle;
        steuer.setOnMessung([this](TSteuer&) {
            measured.push_back(clock.held());
            return true;
        });
    }

    measuring::testing::FakeCycleClock clock;
    measuring::testing::FakeCycleSettings settings;
    measuring::testing::FakeTimeQueue queue;
    tCycleCallClass calls;
    TSteuer steuer{settings, queue, clock, calls, [](bool) {}};
    std::vector<std::int32_t> measured;
};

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
        GridRig rig(c.now, c.cycle);
        rig.steuer.Initialize();
        EXPECT_EQ(rig.settings.anfang, c.start) << c.what;
        rig.clock.set(c.start);
        rig.steuer.doUpDate();
        EXPECT_EQ(rig.measured, std::vector<std::int32_t>{c.start}) << c.what;
        EXPECT_EQ(rig.steuer.NextMess(), c.start + c.cycle) << c.what;
    }
}

// The start takes its grid point before the start's last steps (on a one-second grid the next second has
// always come by the first tick) and the first tick may come late: the first cycle measures in the latest
// grid point that has come, and the grid points before it, never part of the measurement, are not skipped.
TEST(CycleGrid, TheFirstCycleTakesTheGridPointItMeasuresIn) {
    struct Case {
        const char* what;
        std::int32_t cycle;
        std::int32_t late;   // seconds after the start time that the first tick reads
        std::int32_t stamp;  // after the start time
    };
    const Case cases[] = {
        {"on time", 10, 0, 0},
        {"within its cycle", 10, 9, 0},
        {"a one-second grid", 1, 1, 1},
        {"a tick late by more than a cycle", 10, 25, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t start = at(2024, 3, 5, 10, 0, 10);
        GridRig rig(start, c.cycle);
        int skips = 0;
        rig.steuer.setOnSkipped([&](TSteuer&, std::int32_t, std::int32_t) { ++skips; });
        rig.steuer.Initialize();
        ASSERT_EQ(rig.settings.anfang, start);
        rig.clock.set(start + c.late);
        rig.steuer.doUpDate();
        EXPECT_EQ(rig.measured, std::vector<std::int32_t>{start + c.stamp});
        EXPECT_EQ(rig.steuer.NextMess(), start + c.stamp + c.cycle);
        EXPECT_EQ(skips, 0);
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

// The clock reads whole seconds: a tick that reads the next grid point may come nearly a second after it,
// and the cycle due before is over then. It is skipped, and the cycle runs for the grid point that came.
TEST_F(CycleFixture, ATickAtTheNextGridPointRunsThatOneNotTheCycleBefore) {
    settings.zyklus = 10;
    struct Case {
        std::int32_t late;  // seconds after the due grid point that the tick reads
        std::int32_t stamp;
        std::vector<std::pair<std::int32_t, std::int32_t>> skipped;
    };
    const Case cases[] = {
        {9, 10, {}},
        {10, 20, {{10, 10}}},
        {19, 20, {{10, 10}}},
        {20, 30, {{10, 20}}},
    };
    std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        t += 1000;
        clock.set(t);
        steuer.Initialize();
        steuer.setOnSkipped({});
        steuer.doUpDate();  // the first cycle at t; the next is due at t + 10
        ASSERT_EQ(measured.back(), t);
        std::vector<std::pair<std::int32_t, std::int32_t>> skipped;
        steuer.setOnSkipped([&](TSteuer&, std::int32_t first, std::int32_t last) {
            skipped.emplace_back(first - t, last - t);
        });
        clock.set(t + 10 + c.late);
        steuer.doUpDate();
        EXPECT_EQ(measured.back(), t + c.stamp);
        EXPECT_EQ(skipped, c.skipped);
    }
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

// Local time of a time zone from a UTC clock that runs steadily, as the system clock does through a
// daylight-saving change; the monotonic clock runs with it.
class ZoneClock final : public CycleClock {
public:
    explicit ZoneClock(std::time_t utc) : ms_(static_cast<std::int64_t>(utc) * 1000) {}
    std::int32_t now() override {
        const std::time_t t = static_cast<std::time_t>(ms_ / 1000);
        std::tm tm{};
        localtime_r(&t, &tm);
        return at(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    }
    void hold(std::int32_t time) override { held_ = time; }
    std::int32_t held() override { return held_; }
    std::int64_t monotonicMs() override { return ms_; }
    void advanceMs(std::int64_t ms) { ms_ += ms; }

private:
    std::int64_t ms_;
    std::int32_t held_ = ft::kInvalidTime;
};

// A controller whose every cycle, skip report and clock-set report is recorded with the clocks.
template <class Clock>
class CycleRecord {
public:
    struct Cycle {
        std::int32_t stamp;
        std::int32_t wall;
        std::int64_t monotonicMs;
    };
    CycleRecord(Clock& clock, std::int32_t cycle) : clock_(clock) {
        settings_.zyklus = cycle;
        steuer_.setOnMessung([this](TSteuer&) {
            cycles.push_back({clock_.held(), clock_.now(), clock_.monotonicMs()});
            queue_.PushTime(clock_.held());
            return true;
        });
        steuer_.setOnSkipped(
            [this](TSteuer&, std::int32_t first, std::int32_t last) { skipped.emplace_back(first, last); });
        steuer_.setOnClockSet(
            [this](TSteuer&, std::int32_t from, std::int32_t to) { clockSets.emplace_back(from, to); });
        steuer_.Initialize();
    }
    void run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 100) {
            steuer_.doUpDate();
            clock_.advanceMs(100);
        }
    }
    // Every cycle is stamped with the latest grid point of the wall time at which it ran, one follows
    // the other after at most a cycle time of real time, and nothing was reported skipped.
    void expectEveryCycleOnTheGrid(const std::string& what) const {
        const std::int32_t t = settings_.zyklus;
        ASSERT_FALSE(cycles.empty()) << what;
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            const Cycle& c = cycles[i];
            EXPECT_EQ(c.stamp, c.wall - ft::Longmod(c.wall, t)) << what << ", cycle " << i;
            if (i > 0) {
                const std::int64_t gap = c.monotonicMs - cycles[i - 1].monotonicMs;
                EXPECT_GT(gap, 0) << what << ", cycle " << i;
                EXPECT_LE(gap, std::int64_t{t} * 1000) << what << ", cycle " << i;
            }
        }
        EXPECT_TRUE(skipped.empty()) << what << ": " << skipped.size() << " runs, the first from "
                                     << skipped.front().first;
    }

    std::vector<Cycle> cycles;
    std::vector<std::pair<std::int32_t, std::int32_t>> skipped;
    std::vector<std::pair<std::int32_t, std::int32_t>> clockSets;

private:
    Clock& clock_;
    measuring::testing::FakeCycleSettings settings_;
    measuring::testing::FakeTimeQueue queue_;
    tCycleCallClass calls_;
    TSteuer steuer_{settings_, queue_, clock_, calls_, [](bool) {}};
};

// Someone sets the clock while measuring, back into time already measured or before the measurement
// began, or forward: the cycles go on every cycle time of real time (the grid times of a repeated span
// are measured again), the step is told once, and no cycle is reported skipped for a span passed over.
TEST(CycleClockStep, ACycleEveryCycleTimeWhateverTheClockDoes) {
    struct Case {
        const char* what;
        std::int32_t cycle;
        std::int64_t beforeMs;  // real time measured before the step
        std::int64_t step;      // seconds
    };
    const Case cases[] = {
        {"back 4.5 min into measured time", 60, 10 * 60'000 + 300, -270},
        {"back 10 min into measured time", 2, 20 * 60'000 + 700, -600},
        {"back 1 h, before the measurement began", 2, 5 * 60'000 + 50, -3600},
        {"forward 1 h", 2, 5 * 60'000 + 1500, 3600},
        {"forward 1 day", 60, 5 * 60'000 + 200, 86400},
        {"forward 3 s within a cycle", 10, 60'000 + 4'200, 3},
    };
    for (const Case& c : cases) {
        const std::int32_t begin = at(2024, 3, 5, 10, 0, 0);
        measuring::testing::FakeCycleClock clock(begin);
        CycleRecord<measuring::testing::FakeCycleClock> record(clock, c.cycle);
        record.run(c.beforeMs);
        const std::int32_t setAt = clock.now();
        const std::size_t before = record.cycles.size();
        const std::int32_t lastBefore = record.cycles.back().stamp;
        clock.step(c.step);
        record.run(30 * 60'000);

        record.expectEveryCycleOnTheGrid(c.what);
        ASSERT_EQ(record.clockSets.size(), 1u) << c.what;
        EXPECT_NEAR(record.clockSets[0].first, setAt, 1) << c.what;
        EXPECT_NEAR(record.clockSets[0].second, setAt + c.step, 1) << c.what;
        // Half an hour of real time after the step has its 30 min / T cycles; the step is read in whole
        // seconds, so its first cycle may come up to a second early and make one more.
        EXPECT_NEAR(static_cast<double>(record.cycles.size() - before), 30.0 * 60 / c.cycle, 1.0) << c.what;
        if (c.step < 0) {
            EXPECT_LE(record.cycles[before].stamp, lastBefore + c.step + c.cycle) << c.what;
        }
    }
}

// The daylight-saving changes of a zone: the local hour is repeated in the autumn and skipped in the
// spring. Either way one cycle follows the other every 2 s, the first after the change is stamped with
// the change's new local time, and the change is told once.
TEST(CycleClockStep, TheDaylightSavingChangesOfTheLocalTime) {
    InTimeZone berlin("Europe/Berlin");
    struct Case {
        const char* what;
        int month;
        int day;
        std::int32_t from;  // local time at the change, before ...
        std::int32_t to;    // ... and after
    };
    const Case cases[] = {
        {"autumn", 10, 25, at(2026, 10, 25, 3, 0, 0), at(2026, 10, 25, 2, 0, 0)},
        {"spring", 3, 29, at(2026, 3, 29, 2, 0, 0), at(2026, 3, 29, 3, 0, 0)},
    };
    for (const Case& c : cases) {
        std::tm utc{};
        utc.tm_year = 2026 - 1900;
        utc.tm_mon = c.month - 1;
        utc.tm_mday = c.day;
        utc.tm_hour = 1;  // both changes happen at 01:00 UTC
        const std::time_t change = timegm(&utc);
        ZoneClock clock(change - 20 * 60);
        CycleRecord<ZoneClock> record(clock, 2);
        record.run(40 * 60'000);

        record.expectEveryCycleOnTheGrid(c.what);
        EXPECT_EQ(record.cycles.size(), 40u * 60 / 2) << c.what;
        ASSERT_EQ(record.clockSets.size(), 1u) << c.what;
        EXPECT_NEAR(record.clockSets[0].first, c.from, 1) << c.what;
        EXPECT_NEAR(record.clockSets[0].second, c.to, 1) << c.what;
        const auto first = std::find_if(record.cycles.begin(), record.cycles.end(), [&](const auto& cycle) {
            return cycle.monotonicMs >= static_cast<std::int64_t>(change) * 1000;
        });
        ASSERT_NE(first, record.cycles.end()) << c.what;
        EXPECT_EQ(first->stamp, c.to) << c.what;
        EXPECT_EQ((first - 1)->stamp, c.from - 2) << c.what;
    }
}

// A loaded machine holds the cycle thread for a few seconds right after it read the wall clock, before
// it reads the monotonic one, every seventh reading. Nobody set the clock: no step is told, and every
// cycle is on the grid of the time at which it ran.
TEST(CycleClockStep, AThreadHeldBetweenReadingTheTwoClocksSeesNoStep) {
    class HeldAfterWallReading final : public cycle::CycleClock {
    public:
        explicit HeldAfterWallReading(std::int32_t seconds) : inner_(seconds) {}
        std::int32_t now() override {
            const std::int32_t wall = inner_.now();
            if (++readings_ % 7 == 0)
                inner_.advanceMs(3'300);  // the time the thread was held passes before its next reading
            return wall;
        }
        void hold(std::int32_t time) override { inner_.hold(time); }
        std::int32_t held() override { return inner_.held(); }
        std::int64_t monotonicMs() override { return inner_.monotonicMs(); }
        void advanceMs(std::int64_t ms) { inner_.advanceMs(ms); }

    private:
        measuring::testing::FakeCycleClock inner_;
        int readings_ = 0;
    };
    HeldAfterWallReading clock(at(2024, 3, 5, 10, 0, 7));
    CycleRecord<HeldAfterWallReading> record(clock, 10);
    record.run(10 * 60'000);
    EXPECT_TRUE(record.clockSets.empty())
        << record.clockSets.size() << " steps, the first from " << record.clockSets.front().first << " to "
        << record.clockSets.front().second;
    ASSERT_GT(record.cycles.size(), 50u);
    for (std::size_t i = 1; i < record.cycles.size(); ++i)
        ASSERT_EQ(record.cycles[i].stamp - record.cycles[i - 1].stamp, 10) << "cycle " << i;
    EXPECT_TRUE(record.skipped.empty());
}

// The clock-set callback may take a while (the main window keeps its part after a step back): the
// cycle of that tick takes its time after the callback, on the grid point due then. The grid point
// that passed during the callback is told skipped; none after it is.
TEST_F(CycleFixture, ACycleAfterASlowClockSetCallbackIsStampedWithTheGridPointDueAfterIt) {
    settings.zyklus = 10;
    const std::int32_t t = at(2024, 3, 5, 10, 0, 10);
    clock.set(t);
    steuer.Initialize();
    steuer.doUpDate();  // the cycle at t
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    Pairs asked;  // the cycle's stamp and the wall time at which it measured
    steuer.setOnMessung([this, &asked](TSteuer&) {
        asked.emplace_back(clock.held(), clock.now());
        queue.PushTime(clock.held());
        return true;
    });
    Pairs skipped;
    steuer.setOnSkipped(
        [&](TSteuer&, std::int32_t first, std::int32_t last) { skipped.emplace_back(first, last); });
    steuer.setOnClockSet([this](TSteuer&, std::int32_t, std::int32_t) { clock.advanceMs(12'000); });
    clock.advanceMs(9'900);  // at t + 9.9 s ...
    clock.step(-5);          // ... the clock is set back: the cycle at t is due again 0.1 s later
    steuer.doUpDate();
    EXPECT_EQ(asked, (Pairs{{t + 10, t + 16}}));
    EXPECT_EQ(skipped, (Pairs{{t, t}}));
    EXPECT_EQ(steuer.NextMess(), t + 20);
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
