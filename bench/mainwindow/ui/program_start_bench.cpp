// The program's start as ./x run gives it: VRG7 run through its own entry (`runProgram`) on the demo's
// program folder, from the call to its main window shown with the demo document, against reading the
// same files plainly (QFile::readAll of every file of the folder) in the same run: "ratio" is the
// start's time over the plain reading's. No simulator is needed until a measurement starts.

#include "logger/connect/connection_manager.h"
#include "support/demo_program.h"
#include "support/offscreen_app.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartToFirstWindow(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    const bench::DemoProgramFolder folder;
    const QString document = folder.document(QStringLiteral("Demo.VRG"));
    if (!folder.ready || !bench::DemoProgramFolder::copyInto(QStringLiteral(VRG_BINARY_DIR "/demo/Demo.VRG"),
                                                             folder.dir.path() + "/Data")) {
        state.SkipWithError("the demo's files are missing (build demo_document)");
        return;
    }
    double started = 0;
    double plain = 0;
    for (auto _ : state) {
        const double seconds = bench::runProgramUntil(document, [](mainwindow::ui::TfrmMain&) { return true; });
        if (seconds < 0) {
            state.SkipWithError("the main window did not show");
            return;
        }
        started += seconds;
        const Clock::time_point t = Clock::now();
        benchmark::DoNotOptimize(folder.readPlainly());
        plain += std::chrono::duration<double>(Clock::now() - t).count();
        state.SetIterationTime(seconds);
    }
    logger::connect::FreeConnectionManager();
    state.counters["plain_ms"] = 1000.0 * plain / double(state.iterations());
    state.counters["ratio"] = plain > 0 ? started / plain : 0;
}
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
