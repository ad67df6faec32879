// The cycle thread evaluates formula lines while the main thread computes a new formula line over
// 100,000 stored samples: the offline work never touches the cycle's table, the online results stay
// those of this cycle's values, and nothing races (run under TSan).
#include "formula_lines_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ft = foundation::time;

namespace measuring::formula::testing {
namespace {

TEST(FormulaLinesThreads, OnlineCyclesWhileTheMainThreadRecalculates) {
    FormulaLinesRig f;
    logger::tables::tIxonArray network;
    network.addCanID(1, 1);
    f.rig.engine.words[1] = {30000, 30000, 30000, 30000, 30000, 30000};
    ft::rlm().Set_GMD(2000000000);
    TDLine& device = f.device(1, 1);
    TDLine& source = f.device(5, 1);  // not polled: its samples stay as stored
    constexpr int kSamples = 100000;
    FormulaLinesRig::fill(source, kSamples, 1000000, 10);
    TDLine& online = f.formulaLine(1, "IX01M01*2;");
    f.rig.lines.StartMessung();

    std::atomic<bool> done{false};
    std::atomic<int> cycles{0};
    std::atomic<int> wrong{0};
    std::thread cycle([&] {
        while (!done || cycles < 5) {
            f.rig.lines.MesseAlleIxon(network);
            f.rig.lines.BerechnungenNachZyklus();
            const std::int32_t n = online.getAnzahl();
            if (n != device.getAnzahl() ||
                std::abs(online.getDatenWert(n) - 2 * device.getDatenWert(n)) > 1e-3) {
                ++wrong;
            }
            ++cycles;
        }
    });
    while (cycles < 2) {
        std::this_thread::yield();
    }
    TDLine& added = f.formulaLine(2, "IX05M01*3;");
    f.engine.CalcAllNewFormulas();
    f.engine.BuildVarTabIfNec();
    done = true;
    cycle.join();
    f.rig.lines.BeendeMessung();

    EXPECT_EQ(wrong, 0);
    ASSERT_GE(added.getAnzahl(), kSamples);  // and, after the restart, its online samples
    EXPECT_NEAR(added.getDatenWert(kSamples), 3 * source.getDatenWert(kSamples), 1e-3);
    EXPECT_TRUE(f.sink.windows.empty());
}

}  // namespace
}  // namespace measuring::formula::testing
