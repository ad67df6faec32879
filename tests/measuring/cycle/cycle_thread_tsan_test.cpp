// The cycle thread ticks the controller, takes the value-table lock by a blocking send to the main
// thread, and is stopped from the main thread without the main thread ever waiting for it.
#include "measuring/cycle/cycle_thread.h"
#include "measuring/cycle/steuer.h"
#include "measuring/cycle/value_table_lock.h"

#include "cycle_fakes.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

using namespace measuring;
using namespace measuring::cycle;

namespace {

class NeverMeasured final : public TimeQueue {
public:
    bool isInQueue(std::int32_t) const override { return false; }
};

// Settings that the main thread re-initialises while the cycle thread reads them.
class SharedSettings final : public CycleSettings {
public:
    std::int32_t getZyklusZeit() const override { return 0; }
    std::int32_t getAnfangsZeit() const override { return anfang; }
    void SetAnfangsZeit(std::int32_t t) override { anfang = t; }
    std::int32_t getEndeZeit() const override { return ende; }
    void SetEndeZeit(std::int32_t t) override { ende = t; }
    std::int32_t getRelEndeZeit() const override { return foundation::time::kInvalidTime; }
    std::atomic<std::int32_t> anfang{foundation::time::kInvalidTime};
    std::atomic<std::int32_t> ende{foundation::time::kInvalidTime};
};

TEST(CycleThread, TheMainThreadServesTheLockAndStopsTheCycleWithoutWaiting) {
    testsupport::coreApp();
    platform::MessageTarget mainWindow;
    int locked = 0;  // main thread only
    int lockCount = 0;
    bool pairedOnMain = true;
    mainWindow.setHandler(kLockValueTables, [&](platform::WParam, platform::LParam) {
        pairedOnMain = pairedOnMain && locked == 0;
        ++locked;
        ++lockCount;
        return platform::LResult{0};
    });
    mainWindow.setHandler(kUnlockValueTables, [&](platform::WParam, platform::LParam) {
        --locked;
        return platform::LResult{0};
    });

    SharedSettings settings;
    NeverMeasured queue;
    RlmCycleClock clock;
    tCycleCallClass calls;
    TSteuer steuer(settings, queue, clock, calls, [](bool) {});
    MessageValueTableLock valueTables(mainWindow.handle());
    std::atomic<int> cycles{0};
    std::atomic<int> onCycle{0};
    steuer.setOnMessung([&](TSteuer&) {
        ValueTableLockGuard guard(valueTables);
        ++cycles;
        return true;
    });
    steuer.Initialize();

    CycleThread thread([&] { steuer.doUpDate(); }, std::chrono::milliseconds(2));
    thread.start();
    // The main thread keeps registering callbacks and re-initialising while it serves the lock.
    int round = 0;
    ASSERT_TRUE(testsupport::pumpUntil([&] {
        const std::int32_t key = 100 + round % 5;
        if (round % 2 == 0) {
            calls.addOnCycle(key, [&](tCycleCallClass&) { ++onCycle; });
        } else {
            calls.addOnCycle(key, nullptr);
        }
        if (round % 50 == 0) {
            steuer.SetMustInitialize(true);
            steuer.Initialize();
        }
        ++round;
        return cycles >= 200;
    }));

    // A tick blocked in the lock message must not keep the main thread from asking for the stop.
    thread.requestStop();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !thread.running(); }));
    EXPECT_EQ(locked, 0);
    EXPECT_TRUE(pairedOnMain);
    EXPECT_GE(lockCount, 200);
    EXPECT_GT(onCycle, 0);
}

TEST(CycleThread, AThrowingTickDoesNotEndTheThread) {
    std::atomic<int> ticks{0};
    CycleThread thread(
        [&] {
            if (++ticks % 2 == 0) {
                throw std::runtime_error("tick");
            }
        },
        std::chrono::milliseconds(1));
    thread.start();
    while (ticks < 10) {
        QThread::msleep(1);
    }
    thread.requestStop();
    while (thread.running()) {
        QThread::msleep(1);
    }
    EXPECT_GE(ticks, 10);
}

}  // namespace
