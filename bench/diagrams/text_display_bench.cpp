// What a text display of 100 panels costs: the grid tiling with the common font sizes fitted to
// every panel ("layout_ms") and each panel painting its title and value ("paint_ms"), against
// drawing the same 100 titles and values at fixed sizes into one picture ("text_ms");
// "ratio" = (layout + paint) / text, "fit_share" = layout / (layout + paint).

#include "diagrams/ui/containers/grid_graphs.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

// One display holds a panel for each line, and every line has a single sample that stays the same
// throughout. Each round changes the display's width and times three steps in order: the resize,
// the panels painting themselves, and the plain drawing of the same texts. The last two visit the
// panels through DigiForAll and use the positions that the resize has just set, so the resize has
// to come first.
constexpr int kPanels = 100;
constexpr std::int32_t kTextT0 = 100000000;

bench::RangeChannel textChannel{-1000.0f, 1000.0f};

void BM_TextDisplayAgainstFixedText(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    services().needToSave = nullptr;
    // The vector has its full size from the start because each line is given the address of its
    // record, and growing the vector would move the records.
    std::vector<TKanalRecord> records(kPanels);
    std::vector<std::unique_ptr<TDLine>> lines;
    std::vector<TDLine*> list;
    for (int k = 0; k < kPanels; ++k) {
        records[static_cast<std::size_t>(k)] = bench::rangeRecord(textChannel, static_cast<std::int16_t>(k + 1));
        lines.push_back(std::make_unique<TDLine>(&records[static_cast<std::size_t>(k)]));
        TWertRecord r;
        // The values run from 12.5 for the first panel to 12.5 + 99 * 3.25 = 334.25 for the last,
        // so the texts differ in length.
        BelegeWertRecord(r, kTextT0, 0, 12.5 + k * 3.25);
        lines.back()->AddDatenNoAction(1, r);
        list.push_back(lines.back().get());
    }
    diagrams::ui::TFlexLEDGraph display;
    display.resize(1200, 900);
    display.show();
    display.SettDLineList(list);
    display.layoutWindow();
    // The size is taken at a width of 1200, the larger of the two widths used below.
    QImage picture(display.scrollArea()->viewport()->size(), QImage::Format_RGB32);
    QFont title = display.font();
    title.setPointSize(10);
    QFont value = title;
    value.setPointSize(14);
    value.setBold(true);
    double layoutTotal = 0, paintTotal = 0, textTotal = 0;
    int width = 1200;
    for (auto _ : state) {
        width = width == 1200 ? 1180 : 1200;  // a new size every round: the grid and the fit run
        double start = bench::threadCpuMs();
        // The display is already shown, so Qt delivers the resize event inside this call and its
        // work falls within the timing. For a hidden widget Qt would put the event off until it is
        // shown.
        display.resize(width, 900);
        layoutTotal += bench::threadCpuMs() - start;
        start = bench::threadCpuMs();
        display.DigiForAll([&picture](int, diagrams::ui::TDiaBasis& panel) {
            QPainter p(&picture);
            // A panel paints from its own origin. Without the shift all panels would land on top
            // of each other in the corner.
            p.translate(panel.pos());
            panel.MyPaint(&p);
            return -1;
        });
        paintTotal += bench::threadCpuMs() - start;
        start = bench::threadCpuMs();
        {
            QPainter p(&picture);
            display.DigiForAll([&](int, diagrams::ui::TDiaBasis& it) {
                auto& panel = static_cast<diagrams::ui::TSimpleDigiPanel&>(it);
                const QRect cell = panel.geometry();
                p.fillRect(cell, Qt::lightGray);
                p.setFont(title);
                // The title is centred in the upper half of the cell and the value in the lower
                // half: in a cell 90 high, the first rectangle ends 45 early and the second starts
                // 45 down.
                p.drawText(cell.adjusted(0, 0, 0, -cell.height() / 2), Qt::AlignCenter, panel.titleText());
                p.setFont(value);
                p.drawText(cell.adjusted(0, cell.height() / 2, 0, 0), Qt::AlignCenter, panel.valueText());
                return -1;
            });
        }
        textTotal += bench::threadCpuMs() - start;
    }
    const double n = double(state.iterations());
    state.counters["layout_ms"] = layoutTotal / n;
    state.counters["paint_ms"] = paintTotal / n;
    state.counters["text_ms"] = textTotal / n;
    state.counters["ratio"] = (layoutTotal + paintTotal) / textTotal;
    state.counters["fit_share"] = layoutTotal / (layoutTotal + paintTotal);
}
BENCHMARK(BM_TextDisplayAgainstFixedText)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
