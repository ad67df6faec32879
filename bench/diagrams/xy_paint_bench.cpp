// What a full paint of an X/Y plot costs: 4 Y lines of 1 M samples each against an X line of 1 M
// samples, paired second by second, into a 1000 x 500 picture ("paint_ms"), compared with handing
// the same paired points to QPainter::drawPolyline ("polyline_ms"). The X/Y curve cannot thin per
// pixel column (its points do not run left to right), so it costs per sample; what it saves is the
// points that fall on the pixel before them.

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

#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kYLines = 4;
constexpr std::int32_t kSamples = 1000000;
constexpr std::int32_t kXyT0 = 100000000;

bench::RangeChannel xyChannel{-100.0f, 200.0f};

// A line of a sample every second whose value is f(time).
template <typename F>
std::unique_ptr<TDLine> xyLine(TKanalRecord& record, F value) {
    auto line = std::make_unique<TDLine>(&record);
    for (std::int32_t i = 0; i < kSamples; ++i) {
        const std::int32_t t = kXyT0 + i;
        TWertRecord r;
        BelegeWertRecord(r, t, 0, value(static_cast<double>(i)));
        line->AddDatenNoAction(i + 1, r);
    }
    return line;
}

diagrams::DrawParams xyParams(diagrams::ScreenTarget* target) {
    diagrams::DrawParams p;
    p.canvas = target;
    p.left = 0;
    p.top = 0;
    p.right = 999;
    p.bottom = 499;
    p.xmin = 0;
    p.xmax = 100;
    p.xscale = 999.0 / 100;
    p.ymin = 0;
    p.ymax = 100;
    p.yscale = 499.0 / 100;
    return p;
}

void BM_XyPaintAgainstDrawPolyline(benchmark::State& state) {
    bench::ensureOffscreenApp<QGuiApplication>();
    services().needToSave = nullptr;
    TKanalRecord xRecord = bench::rangeRecord(xyChannel, 1);
    const auto x = xyLine(xRecord, [](double i) { return 50 + 45 * std::sin(i * 1e-4); });
    // The lines keep pointers to their records: the records are made before the lines.
    std::vector<TKanalRecord> yRecords;
    yRecords.reserve(kYLines);
    std::array<std::unique_ptr<TDLine>, kYLines> ys;
    for (int k = 0; k < kYLines; ++k) {
        yRecords.push_back(bench::rangeRecord(xyChannel, k + 2));
        ys[static_cast<std::size_t>(k)] =
            xyLine(yRecords.back(), [k](double i) { return 50 + 40 * std::sin(i * 1.3e-4 + k); });
    }
    QImage image(1000, 500, QImage::Format_RGB32);
    double total = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuMs();
        image.fill(Qt::white);
        QPainter painter(&image);
        diagrams::ui::PainterTarget target(painter);
        diagrams::LinePainter lp;
        const diagrams::DrawParams p = xyParams(&target);
        for (const auto& y : ys) {
            std::int16_t drawCounter = 0;
            diagrams::DrawXYLine(lp, *y, *x, p, drawCounter);
        }
        painter.end();
        total += bench::threadCpuMs() - start;
    }
    const double ms = total / static_cast<double>(state.iterations());

    // The same pairs (the lines share their seconds) as plain points, one per sample.
    std::array<QPolygon, kYLines> polygons;
    const diagrams::DrawParams p = xyParams(nullptr);
    for (int k = 0; k < kYLines; ++k) {
        QPolygon& points = polygons[static_cast<std::size_t>(k)];
        points.reserve(kSamples);
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            TWertRecord rx;
            TWertRecord ry;
            x->getDaten(i, rx);
            ys[static_cast<std::size_t>(k)]->getDaten(i, ry);
            points << QPoint(diagrams::pixelX(p, rx.Wert), diagrams::pixelY(p, ry.Wert));
        }
    }
    double polylineMs = 1e300;
    for (int i = 0; i < 2; ++i) {
        const double start = bench::threadCpuMs();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        for (const QPolygon& points : polygons)
            painter.drawPolyline(points);
        painter.end();
        polylineMs = std::min(polylineMs, bench::threadCpuMs() - start);
    }
    state.counters["paint_ms"] = ms;
    state.counters["polyline_ms"] = polylineMs;
    state.counters["ratio"] = ms / polylineMs;
}
BENCHMARK(BM_XyPaintAgainstDrawPolyline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
