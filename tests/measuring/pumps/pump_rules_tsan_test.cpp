// The cycle thread polls, runs the rules and commits, with the before- and after-cycle callbacks
// around each cycle, while the main thread makes pump controls (which register and remove their
// cycle callbacks) and switches a pump of the simulated network (tools/ixonsim on a pseudo-terminal),
// whose markers go into a line the cycle writes too. Run under TSan.
#include "../formula/formula_lines_fixture.h"
#include "engine_on_line.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/pumps/pump_control.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace measuring::pumps {
namespace {

using formula::testing::FormulaLinesRig;
using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;
using line::TDLine;

class PumpRulesThreads : public ProgramDirTest {};

TEST_F(PumpRulesThreads, RulesRunWhileAPumpIsSwitchedAndControlsComeAndGo) {
    testsupport::coreApp();
    logger::protocol::LoadDectSettings();
    // Ticks that count only while this program and the simulator wait: a busy machine that keeps the
    // simulator from answering does not run the engine's time-outs out.
    testsupport::IdleTickClock ticks{std::chrono::milliseconds(10)};
    platform::setTickClock(&ticks);
    SimulatorProcess sim(Route::SocatPty,
                         {R"({"devices": [{"canId": 291, "type": 10}]})", {}, {"--baud", "38400"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    logger::protocol::testing::nameSerialLink(sim.ptyPath());
    logger::protocol::testing::EngineOnLine engineLine;
    logger::protocol::TTransfer& engine = engineLine.engine;
    engine.SetOpen(true);
    ASSERT_TRUE(engine.getOpen());

    FormulaLinesRig f;
    services().options.isHalvorSpec = true;
    formula::tRulesObject rules;
    rules.setLines(&f.rig.lines);
    f.engine.setRules(&rules);
    auto rule = formula::tRulesObject::returnRuleRecord();
    rule->expression1 = "IX01M01";
    rule->comparison = ">";
    rule->expression2 = "0";
    rule->thenExpression = "IX01M01+1";
    rule->thenTarget = "IX01M01";
    rules.AddRule(std::move(rule));
    TDLine& device = f.device(1, 1);
    TDLine& plain = f.device(5, 1);  // the same values, no rule
    TDLine& pumped = f.device(291, 1);
    logger::tables::tIxonArray network;
    network.addCanID(1, 1);
    network.addCanID(5, 1);
    network.addCanID(291, 10);
    f.rig.engine.words[1] = {30000, 30000, 30000, 30000, 30000, 30000};
    f.rig.engine.words[5] = {30000, 30000, 30000, 30000, 30000, 30000};
    f.rig.engine.words[291] = {20000, 20000, 20000, 20000, 20000, 20000};

    logger::tables::TSystemtabelle tables;
    const std::int32_t table = tables.GetHandle(tables.Add("Halle"));
    tables.addCanID(table, 291, 10);
    auto image = logger::images::createImageForTypeCode(10);
    image->Setkennung(291);
    image->getKanal(1)->setSensorArt(35);
    tables.SetEEPromData(291, *image);
    list::cycleHooks().deviceImage = [&tables](std::int32_t id) { return tables.getEEPromData(id); };
    list::LoggerLineList lineList(f.rig.lines);
    logger::loggerServices().lineList = &lineList;

    f.rig.lines.StartMessung();
    std::atomic<bool> done{false};
    std::atomic<int> cycles{0};
    std::thread cycle([&] {
        while (!done || cycles < 5) {
            cycle::CycleCallClass().RunBeforeCycle();
            f.rig.lines.MesseAlleIxon(network);
            f.rig.lines.BerechnungenNachZyklus();
            cycle::CycleCallClass().RunAfterCycle();
            ++cycles;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int switched = 0;
    for (int i = 0; i < 12; ++i) {
        PumpControl control(&tables, &engine);
        QString working;
        switched += control.Switch(291, QStringLiteral("Zähler"), i % 2 == 0, working) ? 1 : 0;
    }
    done = true;
    cycle.join();
    f.rig.lines.BeendeMessung();
    logger::loggerServices().lineList = nullptr;
    engine.SetOpen(false);
    platform::setTickClock(nullptr);

    EXPECT_GT(switched, 0);
    EXPECT_GT(pumped.getAnzahl(), 0);
    // Every committed value of the ruled line is the polled one plus the rule's 1.
    ASSERT_GT(device.getAnzahl(), 4);
    ASSERT_EQ(device.getAnzahl(), plain.getAnzahl());
    for (std::int32_t i = 1; i <= device.getAnzahl(); ++i) {
        ASSERT_NEAR(device.getDatenWert(i), plain.getDatenWert(i) + 1, 1e-2);
    }
}

}  // namespace
}  // namespace measuring::pumps
