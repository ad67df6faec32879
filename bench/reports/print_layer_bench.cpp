// A 100-page table of 10,000 cells, laid out through the print document and written as PDF, against
// QPainter drawing the same texts at the same places straight onto a QPdfWriter. The counter
// "times_direct_qpainter" is the ratio of the two, measured in the same run.

#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/text_layout.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace reports::print;

// Two writers walk the same grid of pages, rows and columns and take their texts from one
// function, so both lay out the same cells. Positions are tenths of a millimetre from the page
// corner; the layer gets them unchanged, the direct writer scales them to dots. One benchmark
// times the direct writer alone, the other runs both in each iteration and sums their seconds for
// the ratio.
constexpr int kPages = 100;
constexpr int kRows = 20;
constexpr int kColumns = 5;
constexpr int kLeft = 100;  // the client rectangle of landscape A4 with 1 cm margins
constexpr int kTop = 100;
// A4 landscape is 2970 wide; less 100 on either side that leaves 2770, or 554 for each of 5
// columns.
constexpr int kColumnWidth = 554;
constexpr int kRowHeight = 80;

void ensureApplication() {
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "print_layer_bench";
        // QApplication keeps references to argc and argv, so they must live as long as it does,
        // hence static.
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

QString cellText(int page, int row, int column) {
    // The page number wraps after 99 to stay at two digits: page 99, row 19, column 4 gives
    // "IX01M5 156,4 °C".
    return QStringLiteral("IX%1M%2 %3,%4 °C")
        .arg(page % 99 + 1, 2, 10, QLatin1Char('0'))
        .arg(column + 1)
        .arg(row * 3 + page)
        .arg(column);
}

bool throughTheLayer(const QString& file) {
    PrintJob job;
    job->BeginDoc();
    job->Font.setSize(10);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) {
            job->NewPage();
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int x = kLeft + column * kColumnWidth;
                job->Write(x, kTop + row * kRowHeight, x + kColumnWidth, -1, cellText(page, row, column));
            }
        }
    }
    return job->VPEngine.WritePdf(file);
}

bool straightOntoQPdfWriter(const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(1200);
    // Zero margins put the painter's origin at the page corner, since the cell positions already
    // contain the 1 cm margin.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);  // the layer's 10 x 0.85
    painter.setFont(font);
    // An inch is 254 tenths of a millimetre, so at 1200 dpi a unit is about 4.72 dots and kLeft
    // lands near dot 472.
    const double dots = writer.resolution() / 254.0;
    for (int page = 0; page < kPages; ++page) {
        // The painter starts on a first page, so 100 pages take 99 breaks.
        if (page > 0) {
            writer.newPage();
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const QRectF cell((kLeft + column * kColumnWidth) * dots, (kTop + row * kRowHeight) * dots,
                                  kColumnWidth * dots, kRowHeight * dots);
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                 cellText(page, row, column));
            }
        }
    }
    // Ending the painter completes the PDF, so this belongs inside the measured time.
    return painter.end();
}

void BM_DirectQPainterTable(benchmark::State& state) {
    ensureApplication();
    const QTemporaryDir dir;
    for (auto _ : state) {
        if (!straightOntoQPdfWriter(dir.filePath(QStringLiteral("direct.pdf")))) {
            state.SkipWithError("could not write the PDF");
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages * kRows * kColumns);
}
BENCHMARK(BM_DirectQPainterTable)->Unit(benchmark::kMillisecond);

void BM_PrintLayerTable(benchmark::State& state) {
    ensureApplication();
    const QTemporaryDir dir;
    double layerSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the same table straight onto QPdfWriter, for the ratio
        QElapsedTimer direct;
        direct.start();
        straightOntoQPdfWriter(dir.filePath(QStringLiteral("direct.pdf")));
        directSeconds += direct.nsecsElapsed() / 1e9;
        state.ResumeTiming();

        QElapsedTimer layer;
        layer.start();
        if (!throughTheLayer(dir.filePath(QStringLiteral("layer.pdf")))) {
            state.SkipWithError("could not write the PDF");
        }
        layerSeconds += layer.nsecsElapsed() / 1e9;
    }
    // Both sums cover the same iterations: 3 s against 1.5 s gives 2.
    state.counters["times_direct_qpainter"] = directSeconds > 0 ? layerSeconds / directSeconds : 0;
    state.SetItemsProcessed(state.iterations() * kPages * kRows * kColumns);
}
// The paused direct runs do not count as benchmark time, so a fixed count bounds them too.
BENCHMARK(BM_PrintLayerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
