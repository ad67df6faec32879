// What the picture screens pay for reading a large background bitmap in bands: an 8000 x 6000 24-bit
// bitmap (144 MB) read through GetDIBInBands into a picture of its size ("bands_ms"), against a plain
// read of the whole file into memory ("read_ms"); "ratio" = bands / read. "band_bytes" is the largest
// band buffer held, the memory the banded read needs besides the destination picture.

#include "diagrams/ui/visual/band_loader.h"
#include "diagrams/visual/band_plan.h"
#include "support/offscreen_app.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;

void putLe32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

QString writeBigBitmap(const QTemporaryDir& dir) {
    const int rowBytes = kWidth * 3;
    QByteArray head(54, '\0');
    head[0] = 'B';
    head[1] = 'M';
    putLe32(head, 2, static_cast<quint32>(54 + static_cast<qint64>(rowBytes) * kHeight));
    putLe32(head, 10, 54);
    putLe32(head, 14, 40);
    putLe32(head, 18, kWidth);
    putLe32(head, 22, kHeight);
    head[26] = 1;
    head[28] = 24;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(head);
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < rowBytes; ++x)
            row[x] = static_cast<char>((x + y) & 0xff);
        f.write(row);
    }
    return path;
}

void BM_BandedBitmapAgainstPlainRead(benchmark::State& state) {
    bench::ensureOffscreenApp<QGuiApplication>();
    QTemporaryDir dir;
    const QString path = writeBigBitmap(dir);
    double bandsTotal = 0;
    double readTotal = 0;
    diagrams::ui::resetLargestBandBuffer();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        int w = 0;
        int h = 0;
        const bool ok = diagrams::ui::GetDIBInBands(path, picture, diagrams::visual::kPictureBandBytes, true, w, h);
        benchmark::DoNotOptimize(ok);
        bandsTotal += static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        benchmark::DoNotOptimize(all.constData());
        readTotal += static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bands_ms"] = bandsTotal / n;
    state.counters["read_ms"] = readTotal / n;
    state.counters["ratio"] = bandsTotal / readTotal;
    state.counters["band_bytes"] = static_cast<double>(diagrams::ui::largestBandBuffer());
}
BENCHMARK(BM_BandedBitmapAgainstPlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
