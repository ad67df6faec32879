// What the overview adds to the paints of an enlarged Y/t diagram that shows 32 lines of 1 M samples.
// "view_with_ms" / "view_without_ms": a new time window of the host (a zoom step) and the repaint,
// with the overview shown and switched off; "paint_with_ms" / "paint_without_ms": a repaint with
// nothing changed. The overview's picture is cached: a new view of the host only moves the band, so
// "overview_renders" (its renders during the measured paints) should be 0 and the overview costs an
// image copy and compare of its strip plus the band per paint. "overview_render_ms": a repaint that
// makes the overview's picture anew (what every paint would cost without the cache).

#include "support/enlarged_yt.h"
#include "support/thread_cpu.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr int kOverviewLines = 32;
constexpr std::int32_t kOverviewBenchT0 = 100000000;

bench::RangeChannel overviewChannel{-100.0f, 100.0f};

struct PaintCosts {
    double viewMs = 0;
    double paintMs = 0;
};

// The mean of `rounds` zoom steps and of `rounds` plain repaints.
PaintCosts measure(diagrams::ui::TDiag& d, std::int32_t samples, int rounds) {
    PaintCosts c;
    for (int i = 0; i < rounds; ++i) {
        const std::int32_t from = kOverviewBenchT0 + (i % 2 == 0 ? samples / 4 : samples / 5);
        const double start = bench::threadCpuMs();
        d.setAbzissen(from, from + samples / 2);
        d.repaint();
        c.viewMs += bench::threadCpuMs() - start;
    }
    for (int i = 0; i < rounds; ++i) {
        const double start = bench::threadCpuMs();
        d.repaint();
        c.paintMs += bench::threadCpuMs() - start;
    }
    c.viewMs /= rounds;
    c.paintMs /= rounds;
    return c;
}

void BM_PaintWithAndWithoutOverview(benchmark::State& state) {
    const auto samples = static_cast<std::int32_t>(state.range(0));
    bench::EnlargedYt yt(overviewChannel, kOverviewLines, samples, kOverviewBenchT0);
    diagrams::ui::TDiag* d = yt.d;
    if (!d->overview()) {
        state.SkipWithError("no overview");
        return;
    }
    PaintCosts with, without;
    int overviewRenders = 0;
    double renderMs = 1e300;
    for (auto _ : state) {
        const int before = d->overviewRenderCount();
        with = measure(*d, samples, 5);
        overviewRenders += d->overviewRenderCount() - before;
        for (int i = 0; i < 3; ++i) {
            const double start = bench::threadCpuMs();
            d->overview()->invalidatePicture();
            d->repaint();
            renderMs = std::min(renderMs, bench::threadCpuMs() - start);
        }
        d->SetOverViewAn(false);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d->repaint();
        without = measure(*d, samples, 5);
        d->SetOverViewAn(true);
        d->repaint();
    }
    state.counters["view_with_ms"] = with.viewMs;
    state.counters["view_without_ms"] = without.viewMs;
    state.counters["paint_with_ms"] = with.paintMs;
    state.counters["paint_without_ms"] = without.paintMs;
    state.counters["overview_renders"] = overviewRenders;
    state.counters["overview_render_ms"] = renderMs;
}
BENCHMARK(BM_PaintWithAndWithoutOverview)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
