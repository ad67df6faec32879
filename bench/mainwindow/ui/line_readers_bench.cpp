// What one measuring cycle costs the main thread when 32 lines are shown in a Y/t diagram and in the
// value list's table: the cycle thread stores one sample in each line, and the main thread hears the
// notices, draws the new segments into the diagram's picture and adds the table's row ("cycle_ms", the
// notices and what they cause, without the window paints). Compared in the same run with drawing the
// same new segments alone into a picture of the same size ("segments_ms"); "ratio" = cycle / segments.
// Readers that read only what is new keep both figures and the ratio alike whatever the number of
// stored samples (the argument). The table stands without its window here: what a table view of
// Qt costs per inserted row is value_list_bench's.

#include "diagrams/plot/line_drawing.h"
#include "diagrams/services.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/global_notify.h"
#include "mainwindow/valuelist/main_list_table.h"
#include "measuring/line/dline.h"
#include "measuring/line/sample_notices.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kReaderLines = 32;
constexpr std::int32_t kReadersT0 = 1000000000;

bench::RangeChannel readersChannel{-100.0f, 100.0f};

struct ReaderLine {
    TKanalRecord record;
    std::unique_ptr<TDLine> line;
    ReaderLine(std::int16_t number, std::int32_t samples) {
        record = bench::rangeRecord(readersChannel, number);
        record.setInUse(1);
        record.setDecimals(2);
        line = std::make_unique<TDLine>(&record);
        line->display().Farbe = 0x010101 * (number * 7);
        for (std::int32_t i = 0; i < samples; ++i)
            add(kReadersT0 + i, false);
    }
    void add(std::int32_t time, bool cycle) {
        TWertRecord r;
        BelegeWertRecord(r, time, 0, 50.0 * std::sin(time * 1e-3 + line->getKanalNumber()));
        if (cycle)
            line->AddDaten(line->getAnzahl() + 1, r);
        else
            line->AddDatenNoAction(line->getAnzahl() + 1, r);
    }
};

void ensureReadersApp() {
    bench::ensureOffscreenApp<QApplication>();
    static const bool prepared = [] {
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setMessungLaeuft(true);
        diagrams::services().notices = new SampleNotices;  // kept for the whole run
        return true;
    }();
    (void)prepared;
}

void BM_ReadersPerCycleAgainstTheNewSegments(benchmark::State& state) {
    ensureReadersApp();
    diagrams::ui::installPrintPlotTarget();
    services().needToSave = nullptr;
    const auto samples = static_cast<std::int32_t>(state.range(0));
    std::vector<std::unique_ptr<ReaderLine>> lines;
    std::vector<TDLine*> shown;
    for (int k = 0; k < kReaderLines; ++k) {
        lines.push_back(std::make_unique<ReaderLine>(static_cast<std::int16_t>(k + 1), samples));
        shown.push_back(lines.back()->line.get());
    }
    diagrams::ui::TDiag d;
    d.resize(1000, 500);
    d.InitAddALine();
    for (TDLine* line : shown)
        d.AddALine(line);
    d.DoneAddALine();
    // The window leaves room for every cycle of the run, so the picture never jumps.
    d.setAbzissen(kReadersT0, kReadersT0 + samples + 100000);
    d.show();
    mainwindow::valuelist::MainListTable table;
    table.setSampleNotices(diagrams::services().notices);
    table.SettDLineList(shown);
    QApplication::processEvents();

    std::int32_t t = kReadersT0 + samples;
    const auto storeCycle = [&] {
        std::thread cycle([&] {
            for (auto& l : lines)
                l->add(t, true);
        });
        cycle.join();
        ++t;
    };
    double total = 0;
    for (auto _ : state) {
        storeCycle();
        const double start = bench::threadCpuMs();
        QCoreApplication::sendPostedEvents();
        total += bench::threadCpuMs() - start;
        QApplication::processEvents();  // the window paints, not counted
    }
    const double cycleMs = total / double(state.iterations());

    // The same new segments drawn alone, as many times, into a picture of the diagram's size.
    QImage picture(d.plotImage().size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    diagrams::DrawCounters counters;
    double segments = 0;
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        storeCycle();
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        QPainter p(&picture);
        diagrams::ui::PainterTarget target(p);
        diagrams::DrawParams params;
        params.canvas = &target;
        const QRect plot = d.plotRect();
        params.left = plot.left();
        params.top = plot.top();
        params.right = plot.right();
        params.bottom = plot.bottom();
        params.xmin = d.window().from;
        params.xmax = d.window().to;
        params.xscale = d.timeAxis().getRelationX();
        params.ymin = d.getTYAchse(1).getOrdinata1();
        params.ymax = d.getTYAchse(1).getOrdinata2();
        params.yscale = plot.height() / (params.ymax - params.ymin);
        const double start = bench::threadCpuMs();
        for (TDLine* line : shown)
            diagrams::DrawLast(*line, params, counters.of(*line));
        segments += bench::threadCpuMs() - start;
    }
    const double segmentsMs = segments / double(state.iterations());
    state.counters["cycle_ms"] = cycleMs;
    state.counters["segments_ms"] = segmentsMs;
    state.counters["ratio"] = cycleMs / segmentsMs;
    state.counters["rows"] = table.rowEntryCount();
}
BENCHMARK(BM_ReadersPerCycleAgainstTheNewSegments)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
