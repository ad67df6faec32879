// What a cycle costs 256 digital value displays: each hears of its line's new sample and paints
// itself again, header, unit, framed LED background, digits and indicators ("led_ms"). Compared in
// the same run with filling the same 256 rectangles and drawing the same 256 values as text with
// QPainter::drawText ("text_ms"); "ratio" = led / text.

#include "diagrams/ui/items/led_display.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

// Each of the displays is wired to a line of its own, and the two live as long as the run. A round
// first appends one sample to every line, untimed. It then times two passes over the displays: one
// notifies and paints each display, the other draws the number that display now holds. Both passes
// paint into one picture with the size of the first display, so later items overwrite earlier
// ones.
constexpr int kDisplays = 256;
constexpr std::int32_t kLedT0 = 100000000;

bench::RangeChannel ledChannel{-100.0f, 100.0f};

// The line is built on the address of the record, so the record is declared first and is destroyed
// last.
struct LedBenchLine {
    TKanalRecord record;
    std::unique_ptr<TDLine> line;
    explicit LedBenchLine(std::int16_t number) {
        record = bench::rangeRecord(ledChannel, number);
        line = std::make_unique<TDLine>(&record);
    }
    void add(std::int32_t time, double value) {
        TWertRecord r;
        BelegeWertRecord(r, time, 0, value);
        // Sample numbers start at 1, so one past the present count appends.
        line->AddDatenNoAction(line->getAnzahl() + 1, r);
    }
};

void BM_LedRefreshAgainstDrawText(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    services().needToSave = nullptr;
    std::vector<std::unique_ptr<LedBenchLine>> lines;
    std::vector<std::unique_ptr<diagrams::ui::TLED>> displays;
    for (int k = 0; k < kDisplays; ++k) {
        lines.push_back(std::make_unique<LedBenchLine>(static_cast<std::int16_t>(k % 500 + 1)));
        displays.push_back(std::make_unique<diagrams::ui::TLED>());
        displays.back()->AddALine(lines.back()->line.get());
    }
    const QSize size = displays.front()->size();
    QImage picture(size, QImage::Format_RGB32);
    std::int32_t t = kLedT0;
    double ledTotal = 0, textTotal = 0;
    for (auto _ : state) {
        // The first round has t % 7 = 2, so display 0 gets 14.5 and display 4 gets 15.5. The
        // highest value is 12.5 + 63.75 + 6 = 82.25, inside the channel's range of -100 to 100.
        for (int k = 0; k < kDisplays; ++k) lines[k]->add(t, 12.5 + k * 0.25 + (t % 7));
        double start = bench::threadCpuMs();
        for (int k = 0; k < kDisplays; ++k) {
            TDLine& line = *lines[k]->line;
            // Both indices are the line's count, which is the sample added just before the timing
            // began.
            displays[k]->UpdateForAdded(line, line.getAnzahl(), line.getAnzahl());
            QPainter p(&picture);
            p.setFont(displays[k]->font());
            displays[k]->MyPaint(&p);
        }
        ledTotal += bench::threadCpuMs() - start;
        start = bench::threadCpuMs();
        for (int k = 0; k < kDisplays; ++k) {
            QPainter p(&picture);
            p.fillRect(picture.rect(), Qt::black);
            p.setPen(Qt::green);
            p.drawText(picture.rect(), Qt::AlignCenter, QString::number(displays[k]->GetZahl(), 'f', 2));
        }
        textTotal += bench::threadCpuMs() - start;
        // The next second also changes every value: t % 7 rises by 1 or falls from 6 to 0.
        ++t;
    }
    const double n = double(state.iterations());
    state.counters["led_ms"] = ledTotal / n;
    state.counters["text_ms"] = textTotal / n;
    state.counters["ratio"] = ledTotal / textTotal;
}
BENCHMARK(BM_LedRefreshAgainstDrawText)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
