// What a 24-page Multi-Plot costs: an enlarged Y/t diagram of 8 lines x 1 M samples paged through 24
// time windows onto the print document and written as PDF ("pdf_ms"), against 24 screen paints of
// the same windows into images ("screen_ms"); "ratio" = pdf / screen. The pages are made as the
// manager makes them: the window set, the values scaled, the page drawn on the document.

#include "reports/print/auto_auswertung.h"
#include "reports/print/ui/my_vpe.h"
#include "support/enlarged_yt.h"
#include "support/thread_cpu.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kPlotLines = 8;
constexpr int kPlotPages = 24;
constexpr std::int32_t kPlotBenchT0 = 200000000;

bench::RangeChannel plotChannel{-100.0f, 100.0f};

void BM_MultiPlotToPdfAgainstScreenPaints(benchmark::State& state) {
    const auto samples = static_cast<std::int32_t>(state.range(0));
    bench::EnlargedYt yt(plotChannel, kPlotLines, samples, kPlotBenchT0);
    diagrams::ui::TDiag* d = yt.d;
    const std::int32_t step = samples / kPlotPages;
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("multiplot.pdf"));
    double pdfMs = 0;
    double screenMs = 0;
    int pages = 0;
    for (auto _ : state) {
        double start = bench::threadCpuMs();
        {
            reports::print::PrintJob job;
            job->BeginDoc();
            pages = static_cast<int>(reports::print::forEachEvaluationPage(
                kPlotBenchT0, kPlotBenchT0 + kPlotPages * step, step, [&](const reports::print::EvaluationPage& p) {
                    d->setAbzissen(p.from, p.to);
                    d->AutoY();
                    d->PrintOrPreview(p.from != kPlotBenchT0);
                    return true;
                }));
            job->VPEngine.WritePdf(pdf);
        }
        pdfMs += bench::threadCpuMs() - start;
        start = bench::threadCpuMs();
        reports::print::forEachEvaluationPage(
            kPlotBenchT0, kPlotBenchT0 + kPlotPages * step, step, [&](const reports::print::EvaluationPage& p) {
                d->setAbzissen(p.from, p.to);
                d->AutoY();
                benchmark::DoNotOptimize(d->renderImage());
                return true;
            });
        screenMs += bench::threadCpuMs() - start;
    }
    const auto n = double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pdf_ms"] = pdfMs / n;
    state.counters["screen_ms"] = screenMs / n;
    state.counters["ratio"] = pdfMs / screenMs;
}
BENCHMARK(BM_MultiPlotToPdfAgainstScreenPaints)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
