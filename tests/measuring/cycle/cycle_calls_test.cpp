#include "measuring/cycle/cycle_calls.h"

#include <gtest/gtest.h>

#include <string>

using namespace measuring::cycle;

namespace {

TEST(CycleCalls, RunFromTheLastRegisteredToTheFirst) {
    tCycleCallClass calls;
    std::string order;
    auto writer = [&](char c) { return [&order, c](tCycleCallClass&) { order += c; }; };
    calls.addOnCycle(1, writer('A'));
    calls.addOnCycle(2, writer('B'));
    calls.addOnCycle(3, writer('C'));
    calls.RunOnCycle();
    EXPECT_EQ(order, "CBA");

    // A replaced key keeps its place; a removed key goes; an empty handler for a missing key changes nothing.
    order.clear();
    calls.addOnCycle(2, writer('b'));
    calls.addOnCycle(1, nullptr);
    calls.addOnCycle(99, nullptr);
    calls.RunOnCycle();
    EXPECT_EQ(order, "Cb");

    // The three lists are separate key spaces.
    order.clear();
    calls.addBeforeCycle(3, writer('x'));
    calls.addAfterCycle(3, writer('y'));
    calls.RunBeforeCycle();
    calls.RunAfterCycle();
    calls.RunOnCycle();
    EXPECT_EQ(order, "xyCb");
}

TEST(CycleCalls, AHandlerMayChangeTheListsWhileTheyRun) {
    tCycleCallClass calls;
    std::string order;
    calls.addAfterCycle(1, [&](tCycleCallClass&) { order += 'A'; });
    calls.addAfterCycle(2, [&](tCycleCallClass& sender) {
        order += 'B';
        sender.addAfterCycle(1, nullptr);                                  // not reached yet: skipped
        sender.addAfterCycle(4, [&](tCycleCallClass&) { order += 'D'; });  // runs from the next run on
    });
    calls.RunAfterCycle();
    EXPECT_EQ(order, "B");
    order.clear();
    calls.RunAfterCycle();
    EXPECT_EQ(order, "DB");
}

TEST(CycleCalls, KeysCountUpFromOneHundredThousand) {
    const std::int32_t first = CycleCallHandle();
    EXPECT_GE(first, 100000);
    EXPECT_EQ(CycleCallHandle(), first + 1);
    EXPECT_EQ(&CycleCallClass(), &CycleCallClass());
}

}  // namespace
