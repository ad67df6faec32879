// What one measuring cycle costs a Y/t diagram that shows 32 lines of 1 M samples: every line gets a
// sample, draws its newest segment into the diagram's cached picture, and the window repaints the
// changed columns ("cycle_ms"). Compared in the same run with a full render of the same diagram
// ("full_ms"); "ratio" = cycle / full, which should stay far below 1 whatever the sample count.

#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/line/dline.h"
#include "measuring/line/sample_entry.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kYtLines = 32;
constexpr std::int32_t kYtT0 = 100000000;

bench::RangeChannel ytChannel{-100.0f, 100.0f};

struct YtBenchLine {
    TKanalRecord record;
    std::unique_ptr<TDLine> line;
    YtBenchLine(std::int16_t number, std::int32_t samples) {
        record = bench::rangeRecord(ytChannel, number);
        line = std::make_unique<TDLine>(&record);
        line->display().Farbe = 0x010101 * (number * 7);
        for (std::int32_t i = 0; i < samples; ++i)
            add(kYtT0 + i, 32760 + static_cast<int>(20000 * std::sin(i * 1e-4 + number)) + (i * 7919) % 301);
    }
    void add(std::int32_t time, int word) {
        SampleEntry e;
        e.setZeit(time);
        e.setWord(static_cast<std::uint16_t>(word));
        e.setMinWord(static_cast<std::uint16_t>(word));
        e.setMaxWord(static_cast<std::uint16_t>(word));
        e.setFlag2(1);
        line->IxonAddDatenNoAction(line->getAnzahl() + 1, e);
    }
};

void BM_CycleUpdateAgainstFullRender(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    diagrams::ui::installPrintPlotTarget();
    services().needToSave = nullptr;
    const auto samples = static_cast<std::int32_t>(state.range(0));
    std::vector<std::unique_ptr<YtBenchLine>> lines;
    for (int k = 0; k < kYtLines; ++k)
        lines.push_back(std::make_unique<YtBenchLine>(static_cast<std::int16_t>(k + 1), samples));
    diagrams::ui::TDiag d;
    d.resize(1000, 500);
    d.InitAddALine();
    for (auto& l : lines)
        d.AddALine(l->line.get());
    d.DoneAddALine();
    // The window leaves room for every cycle of the run, so the picture never jumps.
    d.setAbzissen(kYtT0, kYtT0 + samples + 100000);
    d.show();
    QApplication::processEvents();
    std::int32_t t = kYtT0 + samples;
    double total = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuMs();
        for (auto& l : lines) {
            l->add(t, 32760 + (t % 97) * 100);
            d.UpdateForAdded(*l->line, l->line->getAnzahl(), l->line->getAnzahl());
        }
        QApplication::processEvents();
        total += bench::threadCpuMs() - start;
        ++t;
    }
    const double cycleMs = total / double(state.iterations());
    double fullMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double start = bench::threadCpuMs();
        d.invalidatePicture();
        d.repaint();
        fullMs = std::min(fullMs, bench::threadCpuMs() - start);
    }
    state.counters["cycle_ms"] = cycleMs;
    state.counters["full_ms"] = fullMs;
    state.counters["ratio"] = cycleMs / fullMs;
    state.counters["renders"] = d.renderCount();
}
BENCHMARK(BM_CycleUpdateAgainstFullRender)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
