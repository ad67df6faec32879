// The schedule of the automatic memory read-out: first due times and catching up after a pause.
#include "logger/protocol/auto_readout.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

namespace logger::protocol {
namespace {

std::int32_t at(int day, int hour, int minute, int second = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(6, day, second, minute, hour, 2024);
}

TEST(AutoReadoutSchedule, FirstQueryTimes) {
    struct Case {
        std::int16_t kind;
        std::int32_t now;
        std::int32_t next;
    };
    const Case cases[] = {
        {2, at(15, 13, 5), at(15, 18, 0)},
        {4, at(15, 11, 59), at(15, 12, 0)},
        {4, at(15, 12, 0), at(16, 12, 0)},
        {0, at(15, 10, 20), at(15, 10, 20)},  // on the grid: due at once
        {0, at(15, 10, 20, 1), at(15, 10, 30)},
        {1, at(15, 23, 30), at(16, 0, 0)},
        {3, at(15, 0, 0, 1), at(15, 12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " now " << c.now);
        EXPECT_EQ(firstQuery(c.kind, c.now).next, c.next);
    }
    EXPECT_EQ(firstQuery(4, at(15, 1, 0)).interval, 86400);
}

TEST(AutoReadoutSchedule, ALongPauseGivesOneReadoutAndTheNextGridPoint) {
    Schedule s = firstQuery(1, at(15, 9, 30));  // due at 10:00
    EXPECT_FALSE(advanceSchedule(s, at(15, 9, 59, 59)));
    EXPECT_TRUE(advanceSchedule(s, at(15, 10, 0)));
    EXPECT_EQ(s.next, at(15, 11, 0));
    // Three hours asleep: one read-out, then the next full hour after now.
    EXPECT_TRUE(advanceSchedule(s, at(15, 13, 10)));
    EXPECT_EQ(s.next, at(15, 14, 0));
    EXPECT_FALSE(advanceSchedule(s, at(15, 13, 10, 1)));
}

}  // namespace
}  // namespace logger::protocol
