/*
 * Checks the counters that hand out handles: taking one answers the current value and then counts
 * on. System, device and GUI handles come from one shared counter that restarts at 0 and leaves
 * out 2147483647, while the dia, overview, alert and line counters run on their own. The counters
 * belong to the whole process and keep their values between tests, so a test sets a counter first,
 * compares neighbouring values, or runs in a fresh process.
 */
#include "foundation/util/handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace util = foundation::util;

TEST(HandlesDeathTest, FreshProcessStartsEachCounterAtItsStartValue) {
    // A re-executed child sees the counters as the program starts, untouched by other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, and its exit code carries the result back. The order of the
    // calls matters: the first three take 0, 1 and 2 from the shared counter, and
    // GetActuelDiaHandle has to look before createDiaHandle counts.
    EXPECT_EXIT(
        {
            const bool ok = util::GetSystemHandle() == 0 && util::GetDeviceHandle() == 1 &&
                            util::GetGUIHandle() == 2 && util::GetActuelDiaHandle() == 0 &&
                            util::createDiaHandle() == 0 && util::createOverViewDiahandle() == 500000 &&
                            util::CreateAlertHandle() == 0 && util::createLineHandle() == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Handles, TakingAnswersTheCurrentValueThenCounts) {
    util::SetDiaHandleTo(41);
    EXPECT_EQ(util::GetActuelDiaHandle(), 41);
    EXPECT_EQ(util::createDiaHandle(), 41);
    EXPECT_EQ(util::GetActuelDiaHandle(), 42);  // reading does not count
    EXPECT_EQ(util::GetActuelDiaHandle(), 42);

    util::SetLineHandleTo(7);
    EXPECT_EQ(util::createLineHandle(), 7);
    EXPECT_EQ(util::createLineHandle(), 8);

    // Past the top of the 32-bit range the counters wrap, as 32-bit counters do.
    util::SetDiaHandleTo(2147483647);
    EXPECT_EQ(util::createDiaHandle(), 2147483647);
    // The lowest 32-bit value is written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(util::GetActuelDiaHandle(), -2147483647 - 1);

    // This counter is not set here and may have been used before, so just the distance between two
    // takes is checked.
    const std::int32_t overview = util::createOverViewDiahandle();
    EXPECT_EQ(util::createOverViewDiahandle(), overview + 1);
    const std::int32_t alert = util::CreateAlertHandle();
    EXPECT_EQ(util::CreateAlertHandle(), alert + 1);
}

TEST(Handles, SystemHandleRestartsAtZeroAfterTheLargest) {
    util::detail::setSystemHandleCounter(2147483645);
    EXPECT_EQ(util::GetSystemHandle(), 2147483645);
    EXPECT_EQ(util::GetDeviceHandle(), 2147483646);
    // After 2147483646 the count would reach the limit 2147483647, so the next handle is 0,
    // whichever of the three functions asks.
    EXPECT_EQ(util::GetGUIHandle(), 0);
    EXPECT_EQ(util::GetSystemHandle(), 1);

    // A counter that holds the limit is restarted rather than handed out.
    util::detail::setSystemHandleCounter(2147483647);
    util::ResetHandleWhenPossible();
    EXPECT_EQ(util::GetSystemHandle(), 0);
    util::detail::setSystemHandleCounter(2147483647);
    // No reset is called this time: taking a handle restarts a full counter by itself.
    EXPECT_EQ(util::GetSystemHandle(), 0);
    EXPECT_EQ(util::GetSystemHandle(), 1);
    util::ResetHandleWhenPossible();  // not full: changes nothing
    EXPECT_EQ(util::GetSystemHandle(), 2);
}

TEST(Handles, HandlesTakenFromSeveralThreadsAreUnique) {
    constexpr int kThreads = 8;
    // 8 * 5000 = 40000 handles are taken from each counter. The system counter starts at
    // 2147483646 - 20000, so 20001 handles lead up to the largest and the other 19999 run from 0
    // to 19998. The two stretches do not meet, and 40000 different values remain possible.
    constexpr int kPerThread = 5000;
    struct Counter {
        const char* name;
        std::function<std::int32_t()> take;
    };
    // The system counter starts close to its wrap, so the restart at 0 happens under contention too.
    util::detail::setSystemHandleCounter(2147483646 - kThreads * kPerThread / 2);
    const Counter counters[] = {
        {"system", [] { return util::GetSystemHandle(); }},
        {"dia", [] { return util::createDiaHandle(); }},
        {"overview", [] { return util::createOverViewDiahandle(); }},
        {"alert", [] { return util::CreateAlertHandle(); }},
        {"line", [] { return util::createLineHandle(); }},
    };
    for (const Counter& counter : counters) {
        std::vector<std::vector<std::int32_t>> taken(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it. Each thread appends
            // just to its own list, and the outer vector already has its full size, so the lists
            // need no lock.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    taken[t].push_back(counter.take());
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        // A set keeps equal values once, so a handle given out twice makes it smaller than the
        // number taken.
        std::set<std::int32_t> all;
        for (const auto& list : taken) {
            all.insert(list.begin(), list.end());
        }
        EXPECT_EQ(all.size(), std::size_t{kThreads * kPerThread}) << counter.name;
        // The limit must not slip out when several threads reach the restart together.
        EXPECT_EQ(all.count(2147483647), 0u) << counter.name;
    }
}
