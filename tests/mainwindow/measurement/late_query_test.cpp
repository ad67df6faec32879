// A cycle whose queries are held up until its next grid point has come: the line is out and comes back
// (a device behind a serial-port server, a pulled serial adapter) and the cycle thread's tick comes late.
// The cycle whose grid point has passed is not run, so no value is stored under a grid point earlier than
// its query.

#include "measurement_fixture.h"

#include "foundation/time/markers.h"
#include "logger/protocol/transfer.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

class QueryHeldUp;

struct HoldUp {
    const char* what;
    ixonsim::testing::Route route;
    // The first cycle after the one at grid(1) is held up until the cycle's time is over: the loggers can
    // answer again only from grid point grid(k) on, after the cycle has begun. Answers k.
    std::function<int(QueryHeldUp&)> holdUp;
};

class QueryHeldUp : public Measurement, public ::testing::WithParamInterface<HoldUp> {
public:
    QByteArray networkJson() const override { return kThreeLoggers; }
    ixonsim::testing::Route route() const override { return GetParam().route; }

    using Measurement::cycleAt;
    using Measurement::grid;
    using Measurement::sim;

    void startLine() { ASSERT_TRUE(sim->startLine()) << sim->error().toStdString(); }
    int outageThenLateTick() {
        sim->stopLine();
        cycleAt(grid(2), 2);
        startLine();
        cycleAt(grid(4), 3);
        return 4;
    }
};

TEST_P(QueryHeldUp, NoValueIsStoredUnderAGridPointEarlierThanItsQuery) {
    start();
    cycleAt(grid(1), 1);
    for (int canId = 1; canId <= 3; ++canId)
        ASSERT_FALSE(ft::compWrongData(samplesOf(canId).at(grid(1)))) << canId;

    const int answerFrom = GetParam().holdUp(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(
        until([this] { return cycles >= 2 && !foundation::app::GlobalNotify()->SteuerCallMessung(); }));
    idle();
    // The loggers could answer only queries that went out at grid(answerFrom) or later: no value under an
    // earlier cycle's grid point.
    for (int k = 2; k < answerFrom; ++k) {
        for (int canId = 1; canId <= 3; ++canId) {
            const std::map<std::int32_t, double> samples = samplesOf(canId);
            const auto found = samples.find(grid(k));
            EXPECT_TRUE(found == samples.end() || ft::compWrongData(found->second))
                << "logger " << canId << " has a value under grid point " << k << ", before its query";
        }
    }

    // Measuring goes on.
    int n = answerFrom + 1;
    for (; n <= 20; ++n) {
        cycleAt(grid(n), cycles + 1);
        const std::map<std::int32_t, double> samples = samplesOf(3);
        if (samples.count(grid(n)) != 0 && !ft::compWrongData(samples.at(grid(n))))
            break;
    }
    ASSERT_LE(n, 20) << "measuring resumes";
    for (int canId = 1; canId <= 3; ++canId)
        EXPECT_FALSE(ft::compWrongData(samplesOf(canId).at(grid(n)))) << canId;
}

INSTANTIATE_TEST_SUITE_P(
    Measurement, QueryHeldUp,
    ::testing::Values(
        // The line is out for a cycle; the cycle thread's tick of the cycle that finds it back comes late:
        // the clock reads the grid point after it.
        HoldUp{"DeviceGoneBehindAServer", ixonsim::testing::Route::Ser2net, &QueryHeldUp::outageThenLateTick},
        HoldUp{"SerialAdapterPulled", ixonsim::testing::Route::SocatPty, &QueryHeldUp::outageThenLateTick}),
    [](const ::testing::TestParamInfo<HoldUp>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace mainwindow
