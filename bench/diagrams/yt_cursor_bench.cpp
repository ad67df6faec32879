// What one step of dragging a data cursor costs an enlarged Y/t diagram in two-cursor mode that shows
// 32 lines of 1 M samples: the bar moves one column, the legend's table (values at both cursors and
// the statistics between them) and the cursor text are drawn again ("drag_ms"). Compared in the same
// run with a full render of the same diagram ("full_ms"); "ratio" = drag / full. "renders" counts the
// full renders during the drags, which should be none.

#include "diagrams/ui/marker_panel.h"
#include "support/enlarged_yt.h"
#include "support/thread_cpu.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kCursorLines = 32;
constexpr std::int32_t kCursorT0 = 100000000;

bench::RangeChannel cursorChannel{-100.0f, 100.0f};

void BM_CursorDragAgainstFullRender(benchmark::State& state) {
    const auto samples = static_cast<std::int32_t>(state.range(0));
    bench::EnlargedYt yt(cursorChannel, kCursorLines, samples, kCursorT0,
                         [](diagrams::ui::TDiag& d) { d.SetLegendeConfig({0, 2, 3, 4, 7, 7, 7, 7}); });
    diagrams::ui::TDiag* d = yt.d;
    d->SetMarkerAn2(true);
    QApplication::processEvents();
    d->repaint();
    QApplication::processEvents();
    diagrams::ui::TMarkerPanel* bar = d->rightCursorPanel();
    if (!bar) {
        state.SkipWithError("no cursor bars");
        return;
    }
    const int rendersBefore = d->renderCount();
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuMs();
        bar->SetBounds(bar->x() + (step++ % 2 == 0 ? -1 : 1), bar->y(), 3, bar->height());
        d->repaint();  // the legend list inside it too
        total += bench::threadCpuMs() - start;
    }
    const int dragRenders = d->renderCount() - rendersBefore;
    const double dragMs = total / double(state.iterations());
    double fullMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double start = bench::threadCpuMs();
        d->invalidatePicture();
        d->repaint();
        fullMs = std::min(fullMs, bench::threadCpuMs() - start);
    }
    state.counters["drag_ms"] = dragMs;
    state.counters["full_ms"] = fullMs;
    state.counters["ratio"] = dragMs / fullMs;
    state.counters["renders"] = dragRenders;
}
BENCHMARK(BM_CursorDragAgainstFullRender)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
