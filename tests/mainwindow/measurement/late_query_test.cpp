// A cycle whose queries are held up until its next grid point has come: the line is out and comes back
// (a device behind a serial-port server, a pulled serial adapter), a noisy line keeps the heartbeat after
// an unanswered query waiting, or someone sets the clock on. Whatever held the queries up, none of them
// goes out after its cycle's time, so no value is stored under a grid point earlier than its query.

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
    void faults(const std::string& rules) {
        sim->setFaults(QByteArray(R"({"faults": [)") + rules.c_str() + "]}");
    }
    // The cycle at grid(2) begins; its first logger's query goes unanswered, and the heartbeat after it
    // waits for its answer.
    void cycleWaitsAfterItsFirstQuery() {
        const logger::protocol::TTransfer& engine = logger::protocol::Trans();
        const std::uint64_t unanswered = engine.measurementTally().unanswered;
        clock.now_ = grid(2);
        ASSERT_TRUE(until([&] { return engine.measurementTally().unanswered > unanswered; }));
    }
    int outageThenLateTick() {
        sim->stopLine();
        cycleAt(grid(2), 2);
        startLine();
        cycleAt(grid(4), 3);
        return 4;
    }
    // Meanwhile the cycle's time passes: the next grid point comes.
    void nextGridPointComes() { clock.now_ = grid(3); }
    void clockSetOn() { clock.step(kCycle); }
};

const char* const kNoisyLine = R"({"command": "*", "action": "noise", "bytes": "00"})";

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
        HoldUp{"SerialAdapterPulled", ixonsim::testing::Route::SocatPty, &QueryHeldUp::outageThenLateTick},
        HoldUp{"NoisyLine", ixonsim::testing::Route::SocatPty,
               [](QueryHeldUp& rig) {
                   rig.faults(std::string(kNoisyLine) + R"(, {"command": "?N", "action": "silent"})");
                   rig.cycleWaitsAfterItsFirstQuery();
                   rig.nextGridPointComes();
                   rig.faults(kNoisyLine);
                   return 3;
               }},
        HoldUp{"ClockSetOn", ixonsim::testing::Route::SocatPty,
               [](QueryHeldUp& rig) {
                   rig.faults(
                       R"({"command": "?N", "action": "silent"}, {"command": "&H", "action": "silent"})");
                   rig.cycleWaitsAfterItsFirstQuery();
                   rig.clockSetOn();
                   rig.faults("");
                   return 3;
               }}),
    [](const ::testing::TestParamInfo<HoldUp>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace mainwindow
