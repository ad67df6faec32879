// Exchanges of the engine from two threads at once (the cycle thread's measurement queries and the
// main thread's heartbeats) while the replies are handed over from a third: they take turns, and
// every one gets its own answer.
#include "sim_line_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace logger::protocol::testing {
namespace {

TEST(TransferThreads, ExchangesFromTwoThreadsTakeTurns) {
    ManualTime time;
    TTransfer engine;
    StoredImages images;
    SimLine line(engine, kLoggerNetwork);
    constexpr int kRounds = 30;
    std::atomic<int> running{2};
    std::atomic<int> goodQueries{0};
    std::atomic<int> goodHeartbeats{0};
    std::thread cycle([&] {
        for (int i = 0; i < kRounds; ++i) {
            MeasurementRecord r;
            engine.IxonCycle(1, 1, images.ch(1), images.ch(2), r);
            if (!r.timedOut() && !r.checksumFailed() && r.valueWord(5) == 2000)
                ++goodQueries;
        }
        --running;
    });
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i)
            if (engine.SendHeartbeat())
                ++goodHeartbeats;
        --running;
    });
    while (running > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (engine.waitingOnTheClock())
            time.clock().advance(1);
        line.deliverDue();
    }
    cycle.join();
    other.join();
    EXPECT_EQ(goodQueries, kRounds);
    EXPECT_EQ(goodHeartbeats, kRounds);
    EXPECT_EQ(line.countSent("?N"), std::size_t(kRounds));
}

}  // namespace
}  // namespace logger::protocol::testing
