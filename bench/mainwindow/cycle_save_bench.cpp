// The after-cycle save of a day's part, early and late in the day, with the time compressed: the lines
// are filled straight to the sample before the measured cycles (no cycles run in between), the part is
// saved once there (a whole rewrite, as at a block boundary), and then nine cycles each store one
// sample on every line and save the part as the after-cycle save does (writeDocumentFile, whole
// layout, no backup).
//
// BM_CycleSave/lines:N: per cycle at samples 992..1,000 ("early_") and 39,992..40,000 ("late_"):
// the main-thread time of the save ("_save_ms", the median: the syncs wait for a shared disk), the
// main thread's own CPU time in it ("_cpu_ms", the mean; "_user_cpu_ms" its share outside the kernel:
// the save's own walk, apart from the kernel's writing and syncing of the same bytes, which grows when
// the page cache holds the file in larger pages) and the bytes it wrote ("_bytes", all write calls of
// the process, the journal included). The references of the same run: the head of the file and one
// block per line ("late_head_plus_block_bytes"), and the whole rewrite of the late part
// ("late_whole_bytes", "late_whole_ms"). The figures to keep: "late_over_early" (the late save's time
// over the early one's, also "late_over_early_cpu") near 1, and "late_bytes_over_head_plus_block" at most 2.
//
// Memory a line (the heap in use, glibc's count): "beyond_samples_per_line" is what the heap grew by from
// the lines without samples to the end of the late cycles, less what the samples themselves took (the
// heap's growth over each filling, the same run's reference), per line: what the saves hold. Of it,
// "image_per_line" is what the saved image holds (given back when it is forgotten).

#include "foundation/time/time_scale.h"
#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/changed_document_save.h"
#include "mainwindow/documents/document_blocks.h"
#include "measuring/line/sample_store.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"
#include "support/bytes_written.h"
#include "support/thread_cpu.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kChannelsPerLogger = 8;
constexpr int kSeriesPerChannel = 3;  // value, minimum, maximum
constexpr int kMeasuredCycles = 9;
constexpr std::int32_t kEarlySample = 1'000;
constexpr std::int32_t kLateSample = 40'000;

using BenchClock = std::chrono::steady_clock;
using bench::bytesWritten;

double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The calling thread's CPU time outside the kernel.
double threadUserCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec) * 1e3 + double(usage.ru_utime.tv_usec) / 1e3;
}

// What the samples' own blocks took on the heap, summed over every filling.
double samplesHeap = 0;

measuring::list::LoggerLineList& lineList() {
    static measuring::list::LoggerLineList list(measuring::list::MultiLine());
    return list;
}

// Eight-channel loggers, and two-channel ones for the rest, each channel with its value, minimum and
// maximum series: lines / 3 channels, an even number.
void buildLines(int lines) {
    logger::loggerServices().lineList = &lineList();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
    int channels = lines / kSeriesPerChannel;
    for (int device = 1; channels > 0; ++device) {
        const int kind = channels >= kChannelsPerLogger ? 10 : 1;
        const int own = kind == 10 ? kChannelsPerLogger : 2;
        auto image = logger::images::createImageForTypeCode(kind);
        for (int n = 1; n <= own; ++n) {
            image->getKanal(n)->setLoggingModus(1);
            image->getKanal(n)->setSpeicherModus(7);
            image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
        }
        channels -= own;
        tables.addCanID(handle, device, kind);
        tables.SetEEPromData(device, *image);
    }
    tables.IterateEntrys();
    logger::setup::MeasurementSetup().createLines();
}

// Every line up to the sample.
void fillTo(std::int32_t sample) {
    const double before = heapInUse();
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        measuring::line::SampleEntry e;
        e.setFlag2(1);
        for (std::int32_t i = line->getAnzahl() + 1; i <= sample; ++i) {
            e.setWord(static_cast<std::uint16_t>(i % 65000));
            e.setZeit(1'000'000 + 2 * i);
            line->IxonAddDatenNoAction(i, e);
        }
    }
    samplesHeap += heapInUse() - before;
}

bool saveDocument(const QString& path) {
    QString error;
    return mainwindow::writeDocumentFile(path, mainwindow::DocumentLayout::Whole, foundation::time::kInvalidTime,
                                         foundation::time::kInvalidTime, false, &error);
}

struct CycleFigures {
    double saveMs = 0;     // the median of the cycles: the disk is shared, a sync may wait for others
    double cpuMs = 0;      // the main thread's own time, the mean of the cycles
    double userCpuMs = 0;  // of it, the time outside the kernel
    double bytes = 0;
    bool saved = true;
};

// The part saved once before the sample's cycles, then each of the cycles up to it saved and measured.
CycleFigures measureCyclesUpTo(const QString& path, std::int32_t sample) {
    CycleFigures f;
    fillTo(sample - kMeasuredCycles);
    f.saved = saveDocument(path);
    ::sync();  // what the filling and that save left for the disk is not the cycles' work
    std::vector<double> wall;
    for (int c = 0; c < kMeasuredCycles; ++c) {
        fillTo(sample - kMeasuredCycles + c + 1);
        const qint64 before = bytesWritten();
        const double cpu = bench::threadCpuMs();
        const double userCpu = threadUserCpuMs();
        const auto t0 = BenchClock::now();
        f.saved = saveDocument(path) && f.saved;
        const auto t1 = BenchClock::now();
        f.cpuMs += bench::threadCpuMs() - cpu;
        f.userCpuMs += threadUserCpuMs() - userCpu;
        f.bytes += double(bytesWritten() - before);
        wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(wall.begin(), wall.end());
    f.saveMs = wall[wall.size() / 2];
    f.cpuMs /= kMeasuredCycles;
    f.userCpuMs /= kMeasuredCycles;
    f.bytes /= kMeasuredCycles;
    return f;
}

void BM_CycleSave(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
    const QString part = dir.filePath(QStringLiteral("part.VRG"));
    const QString whole = dir.filePath(QStringLiteral("whole.VRG"));
    for (auto _ : state) {
        logger::setup::MeasurementSetup().Neu();
        logger::tables::SystemTables().Neu();
        buildLines(wanted);
        const int lines = measuring::list::MultiLine().GetLineCount();
        mainwindow::forgetSavedImage();
        samplesHeap = 0;
        const double emptyLines = heapInUse();
        const CycleFigures early = measureCyclesUpTo(part, kEarlySample);
        const CycleFigures late = measureCyclesUpTo(part, kLateSample);
        const double held = heapInUse();
        mainwindow::forgetSavedImage();
        const double image = held - heapInUse();

        // The references: the head and one block per line, and the whole rewrite of the late part.
        const qint64 size = QFileInfo(part).size();
        const qint64 blocks = qint64(lines) * (kLateSample / measuring::line::kEntriesPerBlock);
        const qint64 head = size - blocks * measuring::line::kBlockSize;
        const qint64 before = bytesWritten();
        const auto t0 = BenchClock::now();
        QString error;
        const bool wholeSaved = mainwindow::replaceDocumentFile(whole, false, &error, [&](QIODevice& stream) {
            return mainwindow::writeDocumentBlocks(stream, mainwindow::DocumentLayout::Whole,
                                                   foundation::time::kInvalidTime,
                                                   foundation::time::kInvalidTime, &error);
        });
        const auto t1 = BenchClock::now();
        if (!early.saved || !late.saved || !wholeSaved) {
            state.SkipWithError("a save failed");
            break;
        }
        const double headPlusBlock = double(head + qint64(lines) * measuring::line::kBlockSize);
        state.counters["lines"] = lines;
        state.counters["early_save_ms"] = early.saveMs;
        state.counters["late_save_ms"] = late.saveMs;
        state.counters["late_over_early"] = late.saveMs / early.saveMs;
        state.counters["early_cpu_ms"] = early.cpuMs;
        state.counters["late_cpu_ms"] = late.cpuMs;
        state.counters["late_over_early_cpu"] = late.cpuMs / early.cpuMs;
        state.counters["early_user_cpu_ms"] = early.userCpuMs;
        state.counters["late_user_cpu_ms"] = late.userCpuMs;
        state.counters["late_over_early_user_cpu"] = late.userCpuMs / early.userCpuMs;
        state.counters["early_bytes"] = early.bytes;
        state.counters["late_bytes"] = late.bytes;
        state.counters["late_head_plus_block_bytes"] = headPlusBlock;
        state.counters["late_bytes_over_head_plus_block"] = late.bytes / headPlusBlock;
        state.counters["late_whole_bytes"] = double(bytesWritten() - before);
        state.counters["beyond_samples_per_line"] = (held - emptyLines - samplesHeap) / lines;
        state.counters["image_per_line"] = image / lines;
        state.counters["late_whole_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        QFile::remove(whole);
        measuring::list::MultiLine().deleteAllDaten();
    }
    qunsetenv("VRG_PROGRAM_DIR");
}

BENCHMARK(BM_CycleSave)->ArgName("lines")->Arg(180)->Arg(960)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
