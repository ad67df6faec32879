// Rules in measuring cycles against the simulated logger network (tools/ixonsim on a pseudo-terminal,
// the engine on short ticks that count only while nobody works; the cycle's work on a thread of its
// own): with the option on, a rule replaces its target's value of the cycle before the formula lines
// see it and before the commit; with it off, no rule runs.
#include "engine_on_line.h"
#include "formula_lines_fixture.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace measuring::formula::testing {
namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

class RulesOnTheNetwork : public ProgramDirTest {};

TEST_F(RulesOnTheNetwork, ARuleReplacesTheCyclesValueOnlyWhenSwitchedOn) {
    testsupport::coreApp();
    logger::protocol::LoadDectSettings();
    // Ticks that count only while this program and the simulator wait: a busy machine that keeps the
    // simulator from answering does not run the engine's time-outs out.
    testsupport::IdleTickClock ticks{std::chrono::milliseconds(10)};
    platform::setTickClock(&ticks);
    SimulatorProcess sim(Route::SocatPty, {R"({"devices": [{"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000},
        {"channel": 2, "loggingMode": 1, "storageMode": 5, "min": 4000, "value": 5000}]}]})",
                                           {},
                                           {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    logger::protocol::testing::nameSerialLink(sim.ptyPath());
    logger::protocol::testing::EngineOnLine engineLine;
    logger::protocol::TTransfer& engine = engineLine.engine;
    engine.SetOpen(true);
    ASSERT_TRUE(engine.getOpen());

    const std::shared_ptr<logger::images::TIxon200> image = logger::images::createImageForTypeCode(1);
    for (const auto& [channel, mode] : {std::pair{1, 7}, std::pair{2, 5}}) {
        image->getKanal(channel)->setLoggingModus(1);
        image->getKanal(channel)->setSpeicherModus(static_cast<std::uint8_t>(mode));
        image->getKanal(channel)->setDarstellungsgroesse_min(-50.0f);
        image->getKanal(channel)->setDarstellungsgroesse_max(150.0f);
    }
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        FormulaLinesRig f;
        services().options.isHalvorSpec = on;
        list::cycleHooks().ixonCycle = [&](std::int32_t canId, std::int32_t channel,
                                           const ChannelObject* first, const ChannelObject* second,
                                           logger::protocol::MeasurementRecord& reply) {
            engine.IxonCycle(canId, channel, first, second, reply);
        };
        list::cycleHooks().stopRequested = [&] { return engine.stopMeasurement(); };
        list::cycleHooks().deviceImage = [&](std::int32_t) { return image; };
        tRulesObject rules;
        rules.setLines(&f.rig.lines);
        f.engine.setRules(&rules);
        auto rule = tRulesObject::returnRuleRecord();
        rule->expression1 = "IX01M02";  // channel 2's value of this cycle
        rule->comparison = "<";
        rule->expression2 = "1000";
        rule->thenExpression = "77";
        rule->thenTarget = "IX01M01";
        rules.AddRule(std::move(rule));
        for (const int channel : {1, 2}) {
            f.rig.lines.Add(
                &f.rig.record(1, static_cast<std::int16_t>(channel),
                              std::shared_ptr<const ChannelObject>(image, image->getKanal(channel))));
        }
        TDLine& first = *f.rig.lines.FindALineByDeviceAndChannel(1, 1);
        TDLine& second = *f.rig.lines.FindALineByDeviceAndChannel(1, 2);
        TDLine& formula = f.formulaLine(1, "IX01M01*2;");
        logger::tables::tIxonArray network;
        network.addCanID(1, 1);
        f.rig.lines.StartMessung();
        for (int k = 0; k < 2; ++k) {
            std::thread([&] {
                engine.setStopMeasurement(false);
                f.rig.lines.MesseAlleIxon(network);
                f.rig.lines.BerechnungenNachZyklus();
            }).join();
        }
        f.rig.lines.BeendeMessung();
        ASSERT_EQ(first.getAnzahl(), 2);
        ASSERT_EQ(second.getAnzahl(), 2);
        for (std::int32_t i = 1; i <= 2; ++i) {
            // The logger's word 2000 (and a step a reply) over -50..150 in 65520 steps: about -43.9.
            EXPECT_NEAR(first.getDatenWert(i), on ? 77.0 : -43.9, 0.1);
            EXPECT_NEAR(formula.getDatenWert(i), 2 * first.getDatenWert(i), 0.01);
            EXPECT_LT(second.getDatenWert(i), 0.0);  // not a target
        }
    }
    engine.SetOpen(false);
    platform::setTickClock(nullptr);
}

}  // namespace
}  // namespace measuring::formula::testing
