/*
 * Checks the conversion of h:mm:ss text to seconds. Hours may go beyond 23, as 25:30:00 gives
 * 91800, but 60 minutes or 60 seconds are not carried over: such text gives 0, as does negative,
 * incomplete, malformed or empty text.
 */
#include "foundation/time/duration_text.h"

#include <gtest/gtest.h>

namespace foundation::time {
namespace {

TEST(DurationText, DurationsWithoutCarry) {
    struct Case {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"25:30:00", 91800},   {"1:60:00", 0},  {"0:00:59", 59},    {"1:05:00", 3900},
        {"100:00:00", 360000}, {"12:3x:00", 0}, {"12:30", 0},       {"", 0},
        {"1:00:60", 0},        {"-1:00:00", 0}, {"01:02:03", 3723},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLongTimeNoCarry(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace foundation::time
