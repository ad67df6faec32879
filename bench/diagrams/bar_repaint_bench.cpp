// What a repaint of 32 bar displays costs outside a measurement, when their lines hold 1,000,000
// samples ("long_ms") against 1,000 samples ("short_ms"); "ratio" = long / short. The bars' arrows
// show the extremes of the whole line: these are counted once per line and kept, so a repaint does
// not depend on the line's length. The first paint of each bar (which counts them) is left out.

#include "diagrams/ui/items/bar_display.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kBars = 32;
constexpr std::int32_t kBarT0 = 100000000;

bench::RangeChannel barChannel{-100.0f, 100.0f};

struct BarBenchLine {
    TKanalRecord record;
    std::unique_ptr<TDLine> line;
    BarBenchLine(std::int16_t number, int samples) {
        record = bench::rangeRecord(barChannel, number);
        line = std::make_unique<TDLine>(&record);
        TWertRecord r;
        for (int i = 1; i <= samples; ++i) {
            BelegeWertRecord(r, kBarT0 + i, 0, (i % 2000) * 0.05 - 50);
            line->AddDatenNoAction(i, r);
        }
    }
};

// CPU milliseconds per repaint of all bars on lines of the given length (four lines, eight bars each).
double repaintMs(int samples, int rounds) {
    std::vector<std::unique_ptr<BarBenchLine>> lines;
    for (int k = 0; k < 4; ++k)
        lines.push_back(std::make_unique<BarBenchLine>(static_cast<std::int16_t>(k + 1), samples));
    std::vector<std::unique_ptr<diagrams::ui::TBar>> bars;
    for (int k = 0; k < kBars; ++k) {
        bars.push_back(std::make_unique<diagrams::ui::TBar>());
        bars.back()->AddALine(lines[static_cast<std::size_t>(k % 4)]->line.get());
    }
    QImage picture(bars.front()->size(), QImage::Format_RGB32);
    const auto paintAll = [&] {
        for (auto& bar : bars) {
            QPainter p(&picture);
            p.setFont(bar->font());
            bar->MyPaint(&p);
        }
    };
    paintAll();
    const double start = bench::threadCpuMs();
    for (int i = 0; i < rounds; ++i) paintAll();
    return (bench::threadCpuMs() - start) / rounds;
}

void BM_BarRepaintLongAgainstShortLines(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    services().needToSave = nullptr;
    double longTotal = 0, shortTotal = 0;
    for (auto _ : state) {
        longTotal += repaintMs(1000000, 10);
        shortTotal += repaintMs(1000, 10);
    }
    const double n = double(state.iterations());
    state.counters["long_ms"] = longTotal / n;
    state.counters["short_ms"] = shortTotal / n;
    state.counters["ratio"] = longTotal / shortTotal;
}
BENCHMARK(BM_BarRepaintLongAgainstShortLines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
