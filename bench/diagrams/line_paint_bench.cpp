// What a full paint of a Y/t plot costs: 32 curves into a 1000 x 500 picture. A curve costs per pixel
// column, not per sample, so painting 32 lines of 1 M (or 100 k) samples is compared with painting
// 32 lines of 1000 samples of the same curve in the same run ("ratio", to stay at or below about 2),
// and with handing the same 32 x 1 M points to QPainter::drawPolyline ("ratio" well below 1).

#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/plot_targets.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"
#include "support/thread_cpu.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <random>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kLines = 32;
constexpr std::int32_t kT0 = 100000000;
constexpr std::int32_t kSpan = 1000000;  // seconds shown, whatever the sample count

bench::RangeChannel channel{-100.0f, 100.0f};

TKanalRecord deviceRecord() {
    return bench::rangeRecord(channel, 1);
}

// A slow sine with a little noise and a gap every so often, n samples over the same span.
struct Curve {
    TKanalRecord record = deviceRecord();
    std::unique_ptr<TDLine> line = std::make_unique<TDLine>(&record);
    explicit Curve(std::int32_t n) {
        std::mt19937 rng(5);
        std::normal_distribution<double> noise(0, 0.5);
        const double step = double(kSpan) / n;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t t = kT0 + static_cast<std::int32_t>(i * step);
            TWertRecord r;
            const bool gap = (i % (n / 8 + 1)) == n / 16;
            BelegeWertRecord(r, t, 0,
                             gap ? foundation::time::kNoValue : 60 * std::sin(t * 2e-5) + noise(rng));
            line->AddDatenNoAction(i + 1, r);
        }
    }
};

diagrams::DrawParams params(diagrams::ScreenTarget* target) {
    diagrams::DrawParams p;
    p.canvas = target;
    p.left = 0;
    p.top = 0;
    p.right = 999;
    p.bottom = 499;
    p.xmin = kT0;
    p.xmax = kT0 + kSpan;
    p.xscale = 999.0 / kSpan;
    p.ymin = -100;
    p.ymax = 100;
    p.yscale = 499.0 / 200;
    return p;
}

// One full paint of 32 curves of the line; milliseconds of CPU time.
double paint(TDLine& line, QImage& image) {
    const double start = bench::threadCpuMs();
    image.fill(Qt::white);
    QPainter painter(&image);
    diagrams::ui::PainterTarget target(painter);
    diagrams::LinePainter lp;
    const diagrams::DrawParams p = params(&target);
    std::int16_t drawCounter = 0;
    for (int k = 0; k < kLines; ++k) {
        line.display().Farbe = 0x010101 * (k * 7);
        diagrams::DrawLine(lp, line, p, drawCounter);
    }
    painter.end();
    return bench::threadCpuMs() - start;
}

double best(TDLine& line, QImage& image, int times) {
    double b = 1e300;
    for (int i = 0; i < times; ++i) {
        b = std::min(b, paint(line, image));
    }
    return b;
}

void BM_FullPaintAgainst1000Samples(benchmark::State& state) {
    bench::ensureOffscreenApp<QGuiApplication>();
    services().needToSave = nullptr;
    Curve big(static_cast<std::int32_t>(state.range(0)));
    Curve reference(1000);
    QImage image(1000, 500, QImage::Format_RGB32);
    double total = 0;
    for (auto _ : state) {
        total += paint(*big.line, image);
    }
    const double ms = total / double(state.iterations());
    // The reference is measured right after, in the same run.
    const double referenceMs = best(*reference.line, image, 5);
    state.counters["paint_ms"] = ms;
    state.counters["reference_ms"] = referenceMs;
    state.counters["ratio"] = ms / referenceMs;
}
BENCHMARK(BM_FullPaintAgainst1000Samples)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_FullPaintAgainstDrawPolyline(benchmark::State& state) {
    bench::ensureOffscreenApp<QGuiApplication>();
    services().needToSave = nullptr;
    const std::int32_t n = 1000000;
    Curve big(n);
    QImage image(1000, 500, QImage::Format_RGB32);
    // The same points as the full path hands on: one per sample, gaps dropped.
    QPolygon points;
    points.reserve(n);
    {
        const diagrams::DrawParams p = params(nullptr);
        for (std::int32_t i = 1; i <= n; ++i) {
            TWertRecord r;
            big.line->getDaten(i, r);
            if (!foundation::time::compWrongData(r.Wert)) {
                points << QPoint(diagrams::pixelX(p, r.Zeit), diagrams::pixelY(p, r.Wert));
            }
        }
    }
    double total = 0;
    for (auto _ : state) {
        total += paint(*big.line, image);
    }
    const double ms = total / double(state.iterations());
    double polylineMs = 1e300;
    for (int i = 0; i < 2; ++i) {
        const double start = bench::threadCpuMs();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        for (int k = 0; k < kLines; ++k) {
            painter.drawPolyline(points);
        }
        painter.end();
        polylineMs = std::min(polylineMs, bench::threadCpuMs() - start);
    }
    state.counters["paint_ms"] = ms;
    state.counters["polyline_ms"] = polylineMs;
    state.counters["ratio"] = ms / polylineMs;
}
BENCHMARK(BM_FullPaintAgainstDrawPolyline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
