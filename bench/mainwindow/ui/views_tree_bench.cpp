// What rebuilding the views tree costs the main thread (after a document was opened, a layout loaded,
// the language changed) with 256 diagrams and 50 listed windows ("rebuild_ms"), against one paint of
// the main window of 1024 x 700 pixels in the same run ("paint_ms"); "ratio" = rebuild / paint.

#include "diagrams/ui/multi_dia.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/settings/ini.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/views_panel.h"
#include "support/offscreen_app.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDiagrams = 256;
constexpr int kWindows = 50;

void BM_ViewsTreeRebuildAgainstOnePaintOfTheMainWindow(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    QTemporaryDir folder;
    // Set before the settings write and the program objects below, so the variable already names
    // the temporary folder when they run; it is unset again at the end.
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder.path()));
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("isTalvenor50Anpassung"),
                                          false);
    mainwindow::mainServices() = mainwindow::MainServices{};
    {
        // Declared ahead of the window, so the program objects are destroyed after it even if the
        // scope is left early.
        mainwindow::ProgramObjects objects(QStringList{});
        auto window = std::make_unique<mainwindow::ui::TfrmMain>(QStringList{});
        window->resize(1024, 700);
        window->show();
        // Handles the events of the first show here, outside both timed sections.
        QCoreApplication::processEvents();
        for (int i = 0; i < kDiagrams; ++i)
            window->multiDia()->AddDia(0, false, false);
        // Owns the widgets; the window list is handed raw pointers to them, so this vector must
        // outlive their entries there.
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < kWindows; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            foundation::app::ui::AllWindowList().Add(QStringLiteral("Fenster %1").arg(i),
                                                     windows.back().get());
        }
        mainwindow::ui::TViewsPanel& panel = window->viewsPanel();

        double rebuildMs = 0;
        for (auto _ : state) {
            // Only the rebuild call lies between the two clock readings; a total of 60 ms over the
            // 20 iterations would give 3 ms.
            const double start = bench::threadCpuMs();
            panel.InitVirtualTreeAndPanel();
            rebuildMs += bench::threadCpuMs() - start;
        }
        rebuildMs /= double(state.iterations());
        double paintMs = 0;
        constexpr int kPaints = 10;
        for (int i = 0; i < kPaints; ++i) {
            const double start = bench::threadCpuMs();
            // repaint() paints before it returns, whereas update() would only schedule a paint and
            // leave it outside the measured span.
            window->repaint();
            paintMs += bench::threadCpuMs() - start;
        }
        paintMs /= kPaints;
        state.counters["rebuild_ms"] = rebuildMs;
        state.counters["paint_ms"] = paintMs;
        state.counters["ratio"] = rebuildMs / paintMs;
        // Each entry leaves the list while its widget is still alive.
        for (const auto& w : windows)
            foundation::app::ui::AllWindowList().RemoveItem(w.get());
        // Ends the main window before the listed widgets, which reverse declaration order would
        // otherwise destroy first; `panel` dangles from here on.
        window.reset();
    }
    mainwindow::mainServices() = mainwindow::MainServices{};
    qunsetenv("VRG_PROGRAM_DIR");
}
BENCHMARK(BM_ViewsTreeRebuildAgainstOnePaintOfTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
