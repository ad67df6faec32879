// The actuators' cycle steps on the cycle thread while the main thread asks for switches: the
// in-cycle flag and the deferred command are shared by the two.
#include "logger/tables/ixon_array.h"
#include "logger/tables/zentral_aktor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace logger::tables {
namespace {

TEST(ActuatorThreads, CycleStepsAndSwitchRequestsFromTwoThreads) {
    TZAManager& manager = aZentralAktor();
    manager.clearForTesting();
    tIxonArray network;
    manager.AddForIxonArray(network);  // unhooked: nothing is sent, only the state moves
    auto actuator = manager.ZAForIxonArray(network);
    ASSERT_TRUE(actuator);
    std::atomic<bool> stop{false};
    std::thread cycle([&] {
        while (!stop) {
            manager.BeforeCycle();
            manager.OnCycle();
        }
    });
    for (int i = 0; i < 20000; ++i) {
        actuator->SendRelaisBefehl(std::uint8_t(i % 3), false);
        if (i % 7 == 0)
            manager.AfterCycle();
    }
    stop = true;
    cycle.join();
    manager.AfterCycle();
    EXPECT_EQ(actuator->deferredCommand(), aktor::kUndetermined);
    manager.clearForTesting();
}

}  // namespace
}  // namespace logger::tables
