/*
 * Lets one thread store held times in the process-wide service while another reads, formats and
 * converts, so that a data race between them can show up.
 */
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ft = foundation::time;

namespace {

// The cycle thread stores the cycle time while the main thread reads it and formats texts.
TEST(TimeServiceThreads, CycleThreadAndMainThreadShareTheService) {
    ft::TRlm& service = ft::rlm();
    const std::int32_t base = service.ConvertDateTimeToSecs(3, 5, 0, 0, 0, 2024);
    // Held before the thread starts, because until the first Set_GMD the service answers the
    // current time, which would miss the checked range.
    service.Set_GMD(base);
    std::atomic<bool> done{false};
    std::thread cycle([&] {
        for (std::int32_t i = 0; i < 20000; ++i) {
            service.Set_GMD(base + i);
            service.SetOffsetTime();
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        const std::int32_t held = service.GetTimeHolded();
        EXPECT_TRUE(held >= base && held < base + 20000) << held;
        // 20000 seconds are 5:33:20, so the date stays 05.03.2024 throughout.
        EXPECT_EQ(service.ReturnDateTimeString(held).left(10).toStdString(), "05.03.2024");
        EXPECT_EQ(service.ConvertDateTimeToSecs(3, 5, 0, 0, 0, 2024), base);
        ++reads;
    }
    cycle.join();
    EXPECT_EQ(service.GetTimeHolded(), base + 19999);
}

}  // namespace
