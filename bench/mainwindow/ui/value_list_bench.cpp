// What one new row costs a value list that shows every row: the row arrives from its line (one row
// insertion in the table's model) and the window paints the screenful at the end. A list of 1 M rows
// is compared with a list of 1000 rows in the same run ("ratio", to stay near 1): the table keeps no
// cell values and paints only what is visible.

#include "foundation/app/global_notify.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr std::int32_t kValueListT0 = 1000000000;

bench::RangeChannel valueListChannel{-100.0f, 100.0f};

struct ValueListLine {
    TKanalRecord record;
    std::unique_ptr<TDLine> line;
    std::int32_t next = 0;
    mainwindow::valuelist::MainListTable* table = nullptr;

    ValueListLine(std::int16_t number, std::int32_t samples) {
        record = bench::rangeRecord(valueListChannel, number);
        record.setInUse(1);
        record.setDecimals(2);
        line = std::make_unique<TDLine>(&record);
        for (std::int32_t i = 0; i < samples; ++i)
            add(false);
    }
    // The next sample, one second after the last; with notify as the cycle stores it, then what its
    // sample notice does on the main thread (called here directly, without the event loop, so that
    // the window's paint stays in the paint's figure).
    void add(bool notify) {
        TWertRecord r;
        BelegeWertRecord(r, kValueListT0 + next, 0, (next % 1000) / 10.0);
        ++next;
        if (notify) {
            line->AddDaten(line->getAnzahl() + 1, r);
            if (table)
                table->UpdateForAdded(*line, line->getAnzahl(), line->getAnzahl());
        } else {
            line->AddDatenNoAction(line->getAnzahl() + 1, r);
        }
    }
};

void ensureValueListApp() {
    bench::ensureOffscreenApp<QApplication>();
    // New rows arrive while a measurement runs: the statistics rows show the online statistics.
    static const bool hub = [] {
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setMessungLaeuft(true);
        return true;
    }();
    (void)hub;
}

struct ShownList {
    ValueListLine a;
    ValueListLine b;
    mainwindow::ui::TfrmMainList* window;
    explicit ShownList(std::int32_t rows) : a(1, rows), b(2, rows), window(new mainwindow::ui::TfrmMainList) {
        window->resize(800, 600);
        window->SettDLineList({a.line.get(), b.line.get()});
        a.table = b.table = &window->table();
        window->show();
        QCoreApplication::processEvents();
    }
    ~ShownList() { delete window; }
    // One new row on both lines and the paint of the screenful; milliseconds of CPU time.
    double addRowAndPaint() {
        const double start = bench::threadCpuMs();
        a.add(true);
        b.add(true);
        const double added = bench::threadCpuMs();
        window->lockedView()->viewport()->repaint();
        window->view()->viewport()->repaint();
        const double end = bench::threadCpuMs();
        addMs += added - start;
        return end - start;
    }
    double addMs = 0;
    // The mean of a few runs after a first one that lays the window out.
    double mean(int times) {
        addRowAndPaint();
        double total = 0;
        for (int i = 0; i < times; ++i)
            total += addRowAndPaint();
        return total / times;
    }
};

void BM_NewRowAndPaintAgainst1000Rows(benchmark::State& state) {
    ensureValueListApp();
    services().needToSave = nullptr;
    ShownList big(static_cast<std::int32_t>(state.range(0)));
    ShownList reference(1000);
    big.addRowAndPaint();
    big.addMs = 0;
    double total = 0;
    for (auto _ : state)
        total += big.addRowAndPaint();
    const double ms = total / double(state.iterations());
    // The reference is measured right after, in the same run.
    const double referenceMs = reference.mean(20);
    state.counters["row_ms"] = ms;
    state.counters["add_ms"] = big.addMs / double(state.iterations());
    state.counters["reference_ms"] = referenceMs;
    state.counters["ratio"] = ms / referenceMs;
}
BENCHMARK(BM_NewRowAndPaintAgainst1000Rows)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
