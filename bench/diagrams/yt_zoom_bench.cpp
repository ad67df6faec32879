// What one mouse move of a zoom drag costs an enlarged Y/t diagram that shows 32 lines of 1 M samples:
// the rectangle's corner follows the mouse and the window is painted again ("move_ms"). Compared in
// the same run with a full render of the same diagram ("full_ms"); "ratio" = move / full. "renders"
// counts the full renders during the moves, which should be none: a move copies the cached picture
// and inverts the rectangle's edges over it.

#include "support/enlarged_yt.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kZoomLines = 32;
constexpr std::int32_t kZoomBenchT0 = 100000000;

bench::RangeChannel zoomChannel{-100.0f, 100.0f};

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void BM_ZoomDragMoveAgainstFullRender(benchmark::State& state) {
    const auto samples = static_cast<std::int32_t>(state.range(0));
    bench::EnlargedYt yt(zoomChannel, kZoomLines, samples, kZoomBenchT0);
    diagrams::ui::TDiag* d = yt.d;
    const QRect plot = d->plotRect();
    const QPoint from = plot.topLeft() + QPoint(50, 30);
    sendMouse(d, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    if (!d->zoomDragging()) {
        state.SkipWithError("no zoom drag");
        return;
    }
    const int rendersBefore = d->renderCount();
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = plot.center() + QPoint(step % 2 == 0 ? -1 : 1, 0);
        ++step;
        const double start = bench::threadCpuMs();
        sendMouse(d, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        d->repaint();
        total += bench::threadCpuMs() - start;
    }
    const int moveRenders = d->renderCount() - rendersBefore;
    const double moveMs = total / double(state.iterations());
    sendMouse(d, QEvent::MouseButtonRelease, plot.center(), Qt::LeftButton, Qt::NoButton);
    double fullMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double start = bench::threadCpuMs();
        d->invalidatePicture();
        d->repaint();
        fullMs = std::min(fullMs, bench::threadCpuMs() - start);
    }
    state.counters["move_ms"] = moveMs;
    state.counters["full_ms"] = fullMs;
    state.counters["ratio"] = moveMs / fullMs;
    state.counters["renders"] = moveRenders;
}
BENCHMARK(BM_ZoomDragMoveAgainstFullRender)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
