// Event store speed: events added per second to the in-memory list and through the file store (added,
// then written to the event file), and the load of an event file of one million events against reading
// the same bytes with a plain file read into one reused buffer (the counter "times_plain_read" is the
// ratio; "times_fresh_read" compares with reading them into fresh memory of the file's size). A load
// keeps what the event list reads and reads records back from the file when asked, so "peak_MB" (the
// highest resident memory during the load, above what the process held before) and "held_MB" (what
// stays) are far below "file_MB"; the save of a loaded file writes the same bytes ("same_bytes" is 1).

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/file_adapter.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace events;

namespace {

EventRecord sample(int i) {
    EventRecord r;
    r.set(field::Kind, static_cast<std::uint8_t>(1 + i % kEventKindCount));
    r.set(field::Time, i / 3);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("IX%1M01").arg(i % 40, 2, 10, QLatin1Char('0')));
    r.set(field::AlarmAckTime, kNoTime);
    return r;
}

void BM_AddToMemoryList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<EventRecord> records;
    for (int i = 0; i < n; ++i)
        records.push_back(sample(i));
    for (auto _ : state) {
        TFileBasedEventFileAdapter list;
        for (const auto& r : records)
            benchmark::DoNotOptimize(list.Add(r));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddToMemoryList)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddAndSaveThroughFileStore(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    std::vector<EventRecord> records;
    for (int i = 0; i < n; ++i)
        records.push_back(sample(i));
    for (auto _ : state) {
        tEventFile store(std::make_unique<TFileBasedEventFileAdapter>());
        store.SetFileName(dir.filePath(QStringLiteral("bench.EVT")));
        for (const auto& r : records)
            store.Add(r);
        if (!store.SaveToFile().ok)
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddAndSaveThroughFileStore)->Arg(100000)->Unit(benchmark::kMillisecond);

// One file of a million events, written once for the load benchmarks.
class MillionEvents {
public:
    static constexpr int kCount = 1000000;
    MillionEvents() {
        EventFileWriter writer(path());
        for (int i = 0; i < kCount; ++i) {
            EventRecord r = sample(i);
            r.set(field::Handle, i);
            writer.write(r);
        }
        ok_ = writer.commit().ok;
    }
    QString path() const { return dir_.filePath(QStringLiteral("million.EVT")); }
    bool ok() const { return ok_; }

    // Reads the file's bytes in large blocks and throws them away.
    qint64 plainRead() const {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        std::vector<char> buffer(1 << 20);
        qint64 total = 0;
        for (qint64 got; (got = f.read(buffer.data(), qint64(buffer.size()))) > 0;)
            total += got;
        return total;
    }

    // Reads the file's bytes into one fresh allocation of the file's size (a mapping of its own, given
    // back when it is freed, so it leaves nothing behind that a load could reuse).
    qint64 freshRead() const {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return -1;
        const auto memory = std::make_unique_for_overwrite<char[]>(std::size_t(f.size()));
        return f.read(memory.get(), f.size());
    }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// Resident memory of the process in MiB: "VmRSS" now or "VmHWM" at its peak since resetPeakMemory.
double residentMiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}
void resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

MillionEvents& millionEvents() {
    static MillionEvents file;
    return file;
}

void BM_PlainReadOfMillionEventFile(benchmark::State& state) {
    auto& file = millionEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.plainRead());
    state.SetBytesProcessed(state.iterations() * qint64(kEventRecordSize) * (MillionEvents::kCount + 1));
}
BENCHMARK(BM_PlainReadOfMillionEventFile)->Unit(benchmark::kMillisecond);

void BM_LoadMillionEventFile(benchmark::State& state) {
    auto& file = millionEvents();
    if (!file.ok())
        state.SkipWithError("could not write the file");
    double loadSeconds = 0;
    double plainSeconds = 0;
    double freshSeconds = 0;
    double peak = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the plain and the fresh read of the same bytes, for the ratios
        QElapsedTimer plain;
        plain.start();
        benchmark::DoNotOptimize(file.plainRead());
        plainSeconds += plain.nsecsElapsed() / 1e9;
        QElapsedTimer fresh;
        fresh.start();
        benchmark::DoNotOptimize(file.freshRead());
        freshSeconds += fresh.nsecsElapsed() / 1e9;
        state.ResumeTiming();

        TFileBasedEventFileAdapter store;
        store.SetFileName(file.path());
        resetPeakMemory();
        const double before = residentMiB("VmRSS:");
        QElapsedTimer load;
        load.start();
        if (!store.LoadFromFile().ok || store.GetCount() != MillionEvents::kCount) {
            state.SkipWithError("load failed");
        }
        loadSeconds += load.nsecsElapsed() / 1e9;
        state.PauseTiming();  // freeing the million records is not part of loading
        peak = std::max(peak, residentMiB("VmHWM:") - before);
        held = std::max(held, residentMiB("VmRSS:") - before);
        store.Clear();
        state.ResumeTiming();
    }
    state.counters["times_plain_read"] = plainSeconds > 0 ? loadSeconds / plainSeconds : 0;
    state.counters["times_fresh_read"] = freshSeconds > 0 ? loadSeconds / freshSeconds : 0;
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["file_MB"] = double(kEventRecordSize) * (MillionEvents::kCount + 1) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * MillionEvents::kCount);
}
BENCHMARK(BM_LoadMillionEventFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving a loaded million-event file under another name: the records are read back from the loaded file.
void BM_SaveLoadedMillionEventFile(benchmark::State& state) {
    auto& file = millionEvents();
    TFileBasedEventFileAdapter store;
    store.SetFileName(file.path());
    if (!file.ok() || !store.LoadFromFile().ok)
        state.SkipWithError("load failed");
    const QString copy = file.path() + QStringLiteral(".saved");
    store.SetFileName(copy);
    for (auto _ : state) {
        if (!store.SaveToFile().ok)
            state.SkipWithError("save failed");
    }
    state.counters["same_bytes"] = sameBytes(file.path(), copy) ? 1 : 0;
    QFile::remove(copy);
    state.SetItemsProcessed(state.iterations() * MillionEvents::kCount);
}
BENCHMARK(BM_SaveLoadedMillionEventFile)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
