/*
 * Drives TSteuer through ProgramCycleSettings and ProgramTimeQueue on a hand-set clock, and checks
 * that both adapters work on the program-wide Zyklus() and timeQueue().
 */
#include "measuring/cycle/program_cycle.h"

#include "cycle_fakes.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/setup/cycle_settings.h"
#include "measuring/cycle/steuer.h"

#include <gtest/gtest.h>

using namespace measuring::cycle;
using measuring::testing::at;

namespace {

TEST(ProgramCycle, TheControllerWorksOnTheProgramsCycleSettingsAndTimeQueue) {
    logger::setup::TZyklus& zyklus = logger::setup::Zyklus();
    zyklus.SetZyklusZeit(60);
    logger::protocol::timeQueue().Clear();
    ProgramCycleSettings settings;
    ProgramTimeQueue queue;
    measuring::testing::FakeCycleClock clock(at(2024, 3, 5, 10, 0, 7));
    tCycleCallClass calls;
    TSteuer steuer(settings, queue, clock, calls, [](bool) {});
    int measured = 0;
    steuer.setOnMessung([&](TSteuer&) {
        ++measured;
        logger::protocol::timeQueue().PushTime(clock.held());
        return true;
    });
    steuer.Initialize();
    EXPECT_EQ(zyklus.getAnfangsZeit(), at(2024, 3, 5, 10, 1, 0));
    clock.set(at(2024, 3, 5, 10, 1, 0));
    steuer.doUpDate();
    EXPECT_EQ(measured, 1);
    EXPECT_TRUE(queue.isInQueue(at(2024, 3, 5, 10, 1, 0)));

    // The same grid time again (after the clock was set back) is not measured twice.
    steuer.Initialize();
    // The clock still reads 10:01:00, so the restart lands on that grid point again, and the entry
    // pushed by the first cycle blocks it.
    steuer.doUpDate();
    EXPECT_EQ(measured, 1);
    // Both objects outlive this test, so anything left in them would reach later tests in the same
    // process.
    logger::protocol::timeQueue().Clear();
    zyklus.SetDefault();
}

}  // namespace
