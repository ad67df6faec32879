// What one mouse move of a zoom drag costs an enlarged Y/t diagram that shows 32 lines of 1 M samples:
// the rectangle's corner follows the mouse and the window is painted again ("move_ms"). Compared in
// the same run with a full render of the same diagram ("full_ms"); "ratio" = move / full. "renders"
// counts the full renders during the moves, which should be none: a move copies the cached picture
// and inverts the rectangle's edges over it.

#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"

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

double zoomCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void BM_ZoomDragMoveAgainstFullRender(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    diagrams::ui::installPrintPlotTarget();
    services().needToSave = nullptr;
    const auto samples = static_cast<std::int32_t>(state.range(0));
    std::vector<std::unique_ptr<bench::RangeLine>> lines;
    for (int k = 0; k < kZoomLines; ++k)
        lines.push_back(std::make_unique<bench::RangeLine>(zoomChannel, static_cast<std::int16_t>(k + 1),
                                                           samples, kZoomBenchT0));
    QWidget host;
    host.resize(1000, 700);
    auto* d = new diagrams::ui::TDiag(&host);
    d->InitAddALine();
    for (auto& l : lines)
        d->AddALine(l->line.get());
    d->DoneAddALine();
    d->setAbzissen(kZoomBenchT0, kZoomBenchT0 + samples);
    host.show();
    d->SetBounds(0, 0, 1000, 700);
    QApplication::processEvents();
    d->repaint();
    QApplication::processEvents();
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
        const double start = zoomCpuMs();
        sendMouse(d, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        d->repaint();
        total += zoomCpuMs() - start;
    }
    const int moveRenders = d->renderCount() - rendersBefore;
    const double moveMs = total / double(state.iterations());
    sendMouse(d, QEvent::MouseButtonRelease, plot.center(), Qt::LeftButton, Qt::NoButton);
    double fullMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double start = zoomCpuMs();
        d->invalidatePicture();
        d->repaint();
        fullMs = std::min(fullMs, zoomCpuMs() - start);
    }
    state.counters["move_ms"] = moveMs;
    state.counters["full_ms"] = fullMs;
    state.counters["ratio"] = moveMs / fullMs;
    state.counters["renders"] = moveRenders;
}
BENCHMARK(BM_ZoomDragMoveAgainstFullRender)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
