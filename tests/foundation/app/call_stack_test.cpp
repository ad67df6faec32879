/*
 * Checks that tfrmCallStack returns 16-bit values newest first and holds at most 100, the oldest
 * dropping out when another is pushed.
 */
#include "foundation/app/call_stack.h"

#include <gtest/gtest.h>

namespace foundation::app {
namespace {

TEST(CallStack, KeepsTheNewestHundredValuesNewestFirst) {
    tfrmCallStack stack;
    std::int16_t value = -1;
    EXPECT_FALSE(stack.SomeThingToPop());
    // A failed Pop leaves its argument untouched, so the -1 set above survives.
    EXPECT_FALSE(stack.Pop(value));
    EXPECT_EQ(value, -1);

    for (std::int16_t i = 1; i <= 101; ++i)
        stack.Push(i);
    int popped = 0;
    std::int16_t last = 0;
    while (stack.Pop(value)) {
        if (popped == 0) {
            EXPECT_EQ(value, 101);
        }
        last = value;
        ++popped;
    }
    EXPECT_EQ(popped, 100);
    EXPECT_EQ(last, 2) << "the oldest value went when the 101st came";
}

}  // namespace
}  // namespace foundation::app
