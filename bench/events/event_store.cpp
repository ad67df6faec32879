// Event store speed: events added per second to the in-memory list and through the file store (added,
// then written to the event file), and the load of an event file of one million events against reading
// the same bytes with a plain file read (the counter "times_plain_read" is the ratio). A load keeps the
// bytes, so it also writes them into memory the process has not touched before, which a plain read into
// one small buffer never does; "times_fresh_read" compares the load with reading the same bytes into
// fresh memory, the least any load costs that keeps them.

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/file_adapter.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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
        QElapsedTimer load;
        load.start();
        if (!store.LoadFromFile().ok || store.GetCount() != MillionEvents::kCount) {
            state.SkipWithError("load failed");
        }
        loadSeconds += load.nsecsElapsed() / 1e9;
        state.PauseTiming();  // freeing the million records is not part of loading
        store.Clear();
        state.ResumeTiming();
    }
    state.counters["times_plain_read"] = plainSeconds > 0 ? loadSeconds / plainSeconds : 0;
    state.counters["times_fresh_read"] = freshSeconds > 0 ? loadSeconds / freshSeconds : 0;
    state.SetItemsProcessed(state.iterations() * MillionEvents::kCount);
}
BENCHMARK(BM_LoadMillionEventFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
