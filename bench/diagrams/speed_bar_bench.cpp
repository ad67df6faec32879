// What re-evaluating the diagram toolbar costs with 256 Y/t diagrams on the area (the manager runs it
// after every command and state change): the diagrams' buttons are updated and every command's
// enabled state is set on the bar and in the menus ("selectable_ms"). Compared in the same run with
// one paint of the bar with its 40 buttons ("paint_ms"); "ratio" = selectable / paint.

#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int kDiagrams = 256;

void BM_SetAllSelectableAgainstOnePaint(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    measuring::services().needToSave = nullptr;
    diagrams::ui::registerYtDiagram();
    auto host = std::make_unique<QMainWindow>();
    host->menuBar()->addMenu(QStringLiteral("&Hilfe"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* bar = new diagrams::ui::TDiaSpeedBar;
    auto* area = new diagrams::ui::TDiaScroll;
    layout->addWidget(bar);
    layout->addWidget(area, 1);
    host->setCentralWidget(central);
    auto* multi = new diagrams::ui::TMultiDia(host.get());
    multi->setDiaScroll(area);
    host->resize(1100, 700);
    host->show();
    bar->Loaded();
    for (int i = 0; i < kDiagrams; ++i)
        multi->AddDia(0, true, false);
    multi->setToolbar(bar);
    QApplication::processEvents();

    double total = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuMs();
        bar->SetAllSelectable();
        total += bench::threadCpuMs() - start;
    }
    const double selectableMs = total / double(state.iterations());
    double paintMs = 1e300;
    for (int i = 0; i < 5; ++i) {
        const double start = bench::threadCpuMs();
        benchmark::DoNotOptimize(bar->grab());
        paintMs = std::min(paintMs, bench::threadCpuMs() - start);
    }
    state.counters["diagrams"] = multi->GetAnzahlDias();
    state.counters["selectable_ms"] = selectableMs;
    state.counters["paint_ms"] = paintMs;
    state.counters["ratio"] = selectableMs / paintMs;
    multi->setToolbar(nullptr);
}
BENCHMARK(BM_SetAllSelectableAgainstOnePaint)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
