// Rows per second of the cell writers: a row of a row number, a time text and eight values, written
// by the spreadsheet writer (numbers as NUMBER records) and by the text writer, against writing the
// very same bytes, piece by piece as the writers hand them on, with plain buffered stdio in the same
// run. "ratio" (writer time / stdio time) is the figure to keep near 1: what forming the cells costs
// beyond moving their bytes. The text writer is measured three times: with every value a text that
// the caller formed (a QString a cell), with the values handed on as numbers, which the writer forms
// itself without a QString, and with the row number and the values handed on as numbers with their
// decimals and the time as its seconds, as the value-list export hands them to the text writer.
// "finish_share" is the part of the writer's time spent ending the file: the writers replace a file
// only when it is whole (written under a temporary name, synced, renamed), which the plain write does
// not do. Run with --benchmark_repetitions and read the medians on a shared machine.
#include "foundation/time/rlm.h"
#include "mainwindow/valuelist/cell_writers.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace mainwindow::valuelist;
using BenchClock = std::chrono::steady_clock;

constexpr int kBenchRows = 20000;
constexpr int kBenchValues = 8;

// How the caller hands on the row number and the values.
enum class Cells {
    Texts,    // a QString a cell
    Numbers,  // numbers, formed by the writer
    Fixed,    // numbers with their decimals and the time as a stamp, as the value-list export hands
              // them to the text writer
};

// Seconds of the whole write, and of its end alone (the file synced and put in place).
struct WriteTimes {
    double total = 0;
    double finish = 0;
};

WriteTimes writeRows(TBaseSave& writer, Cells cells) {
    const std::int32_t noon = foundation::time::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 12, 2026);
    const auto start = BenchClock::now();
    for (int row = 0; row < kBenchRows; ++row) {
        if (cells == Cells::Fixed) {
            writer.WriteFixed(row, 0, row + 1, 0);
            writer.WriteTimeStamp(row, 1, foundation::time::TimeStamp{noon + row % 3600});
        } else {
            const QString number = QString::number(row + 1);
            writer.WriteData(cell_kind::kText, row, 0, &number);
            const QString time = QStringLiteral("05.03.2026 12:%1:%2").arg(row / 60 % 60).arg(row % 60);
            writer.WriteData(cell_kind::kText, row, 1, &time);
        }
        for (int c = 0; c < kBenchValues; ++c) {
            const double value = row * 0.25 + c;
            if (cells == Cells::Texts) {
                const QString text = QString::number(value, 'f', 2);
                writer.WriteData(cell_kind::kText, row, 2 + c, &text);
            } else if (cells == Cells::Fixed) {
                writer.WriteFixed(row, 2 + c, value, 2);
            } else {
                writer.WriteData(cell_kind::kNumber, row, 2 + c, &value);
            }
        }
    }
    const auto cellsWritten = BenchClock::now();
    writer.finish();
    const auto end = BenchClock::now();
    return {std::chrono::duration<double>(end - start).count(),
            std::chrono::duration<double>(end - cellsWritten).count()};
}

// The same bytes through stdio, in pieces of the cells' sizes.
double writePlain(const QByteArray& bytes, const QString& file, int cells) {
    const auto start = BenchClock::now();
    std::FILE* f = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!f)
        return 0;
    const qsizetype piece = std::max<qsizetype>(1, bytes.size() / cells);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        std::fwrite(bytes.constData() + at, 1, static_cast<std::size_t>(std::min(piece, bytes.size() - at)),
                    f);
    std::fclose(f);
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

void runWriterBench(benchmark::State& state, bool text, Cells cells) {
    QTemporaryDir dir;
    const QString file = dir.filePath(text ? QStringLiteral("bench.TXT") : QStringLiteral("bench.XLS"));
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    double writerSeconds = 0;
    double plainSeconds = 0;
    double finishSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<TBaseSave> writer;
        if (text) {
            writer = std::make_unique<TASCII>(file);
            writer->Separator = ';';
        } else {
            writer = TBIFF2::Create<TBIFF5>(file);
        }
        const WriteTimes times = writeRows(*writer, cells);
        writerSeconds += times.total;
        finishSeconds += times.finish;
        writer.reset();
        QFile written(file);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        plainSeconds += writePlain(bytes, plain, kBenchRows * (2 + kBenchValues));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = kBenchRows * iterations / writerSeconds;
    state.counters["plain_rows_per_s"] = kBenchRows * iterations / plainSeconds;
    state.counters["ratio"] = writerSeconds / plainSeconds;
    // What the end of the write (sync and rename, which the plain write does not do) takes of it.
    state.counters["finish_share"] = finishSeconds / writerSeconds;
}

void BM_SpreadsheetWriterAgainstPlainIo(benchmark::State& state) {
    runWriterBench(state, false, Cells::Numbers);
}
void BM_TextWriterAgainstPlainIo(benchmark::State& state) {
    runWriterBench(state, true, Cells::Texts);
}
void BM_TextWriterFormingNumbersAgainstPlainIo(benchmark::State& state) {
    runWriterBench(state, true, Cells::Numbers);
}
void BM_TextWriterFixedNumbersAgainstPlainIo(benchmark::State& state) {
    runWriterBench(state, true, Cells::Fixed);
}

BENCHMARK(BM_SpreadsheetWriterAgainstPlainIo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TextWriterAgainstPlainIo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TextWriterFormingNumbersAgainstPlainIo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TextWriterFixedNumbersAgainstPlainIo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
