// The online measurement through a serial-port server (ser2net) whose serial device goes away while the
// server stays, and comes back at the same path: the server takes each connection and drops it again
// meanwhile. The cycle a lost line holds gives up once its time is over, so that no value comes in under
// a time long past, and the log tells the loss and the return of the line once each.

#include "measurement_fixture.h"

#include "foundation/app/user_messages.h"
#include "foundation/time/markers.h"
#include "measuring/list/multi_line.h"

#include <mutex>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

class MeasurementThroughAServer : public Measurement {
protected:
    QByteArray networkJson() const override { return kThreeLoggers; }
    ixonsim::testing::Route route() const override { return ixonsim::testing::Route::Ser2net; }
};

TEST_F(MeasurementThroughAServer, ADeviceGoneBehindTheServerStoresNoValueUnderAPastTimeAndIsToldOnce) {
    LogLines logLines(*measurement);
    const auto loggedNow = [&] { return logLines.now(); };

    start();
    cycleAt(grid(1), 1);
    for (int canId = 1; canId <= 3; ++canId)
        ASSERT_FALSE(ft::compWrongData(samplesOf(canId).at(grid(1)))) << canId;

    sim->stopLine();
    // Cycle 2 runs without the device; the device comes back only once the cycle's time is over, while
    // the cycle would still be trying its later loggers.
    const std::int64_t cycleStart = shortTicks.now();
    clock.now_ = grid(2);
    const std::int64_t timeOver = cycleStart + platform::secondsToTicks(kCycle) + 20;
    ASSERT_TRUE(until([&] { return shortTicks.now() > timeOver || cycles >= 2; }));
    ASSERT_TRUE(sim->startLine()) << sim->error().toStdString();
    cycleAt(grid(2), 2);
    for (int canId = 1; canId <= 3; ++canId)
        EXPECT_TRUE(ft::compWrongData(samplesOf(canId).at(grid(2)))) << "no value of logger " << canId
                                                                      << " under the cycle's time";

    // Measuring resumes by itself.
    int n = 3;
    for (; n <= 20; ++n) {
        cycleAt(grid(n), n);
        if (!ft::compWrongData(samplesOf(3).at(grid(n))))
            break;
    }
    ASSERT_LE(n, 20) << "measuring resumes";
    cycleAt(grid(n + 1), n + 1);
    for (int canId = 1; canId <= 3; ++canId)
        EXPECT_FALSE(ft::compWrongData(samplesOf(canId).at(grid(n + 1)))) << canId;
    ASSERT_TRUE(until([&] { return linesOf(loggedNow(), "StResLoggersAnswerAgain").size() >= 1; }));
    idle();

    const std::vector<QString> all = loggedNow();
    EXPECT_EQ(linesOf(all, "StResLineLost").size(), 1u);
    EXPECT_EQ(linesOf(all, "StResLineBack").size(), 1u);
    EXPECT_EQ(linesOf(all, "StResLoggersSilent").size(), 1u);
    EXPECT_EQ(linesOf(all, "StResLoggersAnswerAgain").size(), 1u);
}

}  // namespace
}  // namespace mainwindow
