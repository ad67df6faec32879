// Saving and loading a whole measurement document of 100 lines with 100,000 samples each through the
// program's document blocks and file stream (temporary file and rename), each against writing and
// reading the same bytes with plain buffered file I/O in the same run: "ratio" is the time of the
// document operation over that of the plain one.
//
// BM_SaveDocumentFile: writeDocumentFile against QFile::write of the saved bytes ("ratio"), and
// against that write followed by one sync of the file ("ratio_synced"), which is what a save that
// survives a power cut cannot do without. Every save starts with nothing dirty from the one before.
// BM_LoadDocumentFile: readDocumentFile into an emptied program against QFile::readAll.

#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/document_blocks.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <unistd.h>

namespace {

constexpr int kDocumentLines = 100;
constexpr int kDocumentSamples = 100'000;

struct ProgramDocument {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("doc.VRG"));
    QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    QByteArray bytes;
    std::unique_ptr<measuring::list::LoggerLineList> lineList;

    ProgramDocument() {
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
        lineList = std::make_unique<measuring::list::LoggerLineList>(measuring::list::MultiLine());
        logger::loggerServices().lineList = lineList.get();
        logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
        logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
        const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
        // Eight-channel loggers: each gives 24 lines (channels and their minimum and maximum series).
        for (int device = 1; device <= 5; ++device) {
            auto image = logger::images::createImageForTypeCode(10);
            for (int n = 1; n <= 8; ++n) {
                image->getKanal(n)->setLoggingModus(1);
                image->getKanal(n)->setSpeicherModus(7);
                image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
            }
            tables.addCanID(handle, device, 10);
            tables.SetEEPromData(device, *image);
        }
        tables.IterateEntrys();
        setup.createLines();
        int filled = 0;
        for (const auto& line : measuring::list::MultiLine().snapshot()) {
            if (filled++ == kDocumentLines)
                break;
            measuring::line::SampleEntry e;
            e.setFlag2(1);
            for (int i = 1; i <= kDocumentSamples; ++i) {
                e.setWord(static_cast<std::uint16_t>(i % 65000));
                e.setZeit(-1'000'000'000 + i);
                line->IxonAddDatenNoAction(i, e);
            }
        }
        QString error;
        mainwindow::writeDocumentFile(path, mainwindow::DocumentLayout::Whole, 0, 0, false, &error);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
};

ProgramDocument& programDocument() {
    static ProgramDocument d;
    return d;
}

using BenchClock = std::chrono::steady_clock;

double secondsBetween(BenchClock::time_point a, BenchClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The saved bytes with one plain write, and when synced one sync after it.
void writePlain(const ProgramDocument& d, bool synced) {
    QFile f(d.plainPath);
    f.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(f.write(d.bytes));
    if (synced) {
        f.flush();
        benchmark::DoNotOptimize(::fdatasync(f.handle()));
    }
}

void SaveDocumentFile(benchmark::State& state) {
    ProgramDocument& d = programDocument();
    double subject = 0;
    double reference = 0;
    double syncedReference = 0;
    for (auto _ : state) {
        QString error;
        ::sync();
        const auto t0 = BenchClock::now();
        benchmark::DoNotOptimize(
            mainwindow::writeDocumentFile(d.path, mainwindow::DocumentLayout::Whole, 0, 0, false, &error));
        const auto t1 = BenchClock::now();
        ::sync();
        const auto t2 = BenchClock::now();
        writePlain(d, false);
        const auto t3 = BenchClock::now();
        ::sync();
        const auto t4 = BenchClock::now();
        writePlain(d, true);
        const auto t5 = BenchClock::now();
        subject += secondsBetween(t0, t1);
        reference += secondsBetween(t2, t3);
        syncedReference += secondsBetween(t4, t5);
    }
    state.counters["ratio"] = subject / reference;
    state.counters["ratio_synced"] = subject / syncedReference;
    const double perIteration = 1e3 / static_cast<double>(state.iterations());
    state.counters["save_ms"] = subject * perIteration;
    state.counters["plain_ms"] = reference * perIteration;
    state.counters["plain_synced_ms"] = syncedReference * perIteration;
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
BENCHMARK(SaveDocumentFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadDocumentFile(benchmark::State& state) {
    ProgramDocument& d = programDocument();
    double subject = 0;
    double reference = 0;
    for (auto _ : state) {
        logger::setup::MeasurementSetup().Neu();
        logger::tables::SystemTables().Neu();
        QString error;
        const auto t0 = BenchClock::now();
        benchmark::DoNotOptimize(mainwindow::readDocumentFile(d.path, &error));
        const auto t1 = BenchClock::now();
        {
            QFile f(d.path);
            f.open(QIODevice::ReadOnly);
            const QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.size());
        }
        const auto t2 = BenchClock::now();
        subject += secondsBetween(t0, t1);
        reference += secondsBetween(t1, t2);
    }
    state.counters["ratio"] = subject / reference;
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
BENCHMARK(LoadDocumentFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
