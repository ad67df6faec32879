// The event file saved after each cycle while one alarm stays open: the ongoing limit violation's end
// time and value move every cycle, nothing else changes. The store holds N records (the open alarm
// among them); the file is saved once (whole), then nine cycles each move the alarm and save the file
// as the after-cycle save does (SaveToFile).
//
// BM_EventFileCycleSave: for N = 10 and 1,000 the bytes written a cycle ("bytes_10", "bytes_1000": all
// write calls of the process, the journal included) and the main-thread CPU time of a save (the
// mean, "cpu_ms_10", "cpu_ms_1000"). The references of the same run: the bytes of the records that
// changed a cycle ("changed_record_bytes": one record), and the whole rewrite of the file of 1,000
// records ("whole_bytes_1000"). The figures to keep: "bytes_1000_over_10" near 1 (flat with the
// day's records) and "bytes_1000_over_changed_records" at most 2.

#include "events/store/file_adapter.h"
#include "support/bytes_written.h"
#include "support/thread_cpu.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace events;

constexpr int kMeasuredCycles = 9;

EventRecord limitViolation(std::int32_t time, const QString& channel) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::Time, time);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, channel);
    r.set(field::EndTime, kNoTime);
    r.set(field::AlarmAckTime, kNoTime);
    r.set(field::Value, 31.5);
    r.set(field::UpperLimit, 30.0);
    r.set(field::LowerLimit, kNoLimit);
    return r;
}

EventRecord userAction(std::int32_t time) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kUserAction});
    r.set(field::Time, time);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("n.A."));
    r.set(field::Action, std::uint8_t{7});
    return r;
}

struct CycleFigures {
    double bytes = 0;  // a cycle, the mean
    double cpuMs = 0;  // a save, the mean
    bool saved = true;
};

// N records with one alarm open, saved once; then the cycles, each measured.
CycleFigures measureCycles(const QString& path, int records) {
    TFileBasedEventFileAdapter store;
    store.SetFileName(path);
    store.GetLargestHandle();
    for (int i = 1; i < records; ++i)
        store.Add(i % 5 == 0 ? limitViolation(1000 + i, QStringLiteral("IX%1M01").arg(i % 40)) : userAction(1000 + i));
    const std::int32_t open = store.Add(limitViolation(1000 + records, QStringLiteral("IX01M02")));
    CycleFigures f;
    f.saved = store.SaveToFile().ok;
    for (int c = 1; c <= kMeasuredCycles; ++c) {
        store.LockList();
        EventRecord* alarm = store.getItemByHandle(open);
        alarm->set(field::EndTime, 2000 + 2 * c);
        alarm->set(field::Value, 31.5 + 0.25 * c);
        store.Change(open, kLimitViolation, alarm);
        store.UnlockList();
        const qint64 before = bench::bytesWritten();
        const double cpu = bench::threadCpuMs();
        f.saved = store.SaveToFile().ok && f.saved;
        f.cpuMs += bench::threadCpuMs() - cpu;
        f.bytes += double(bench::bytesWritten() - before);
    }
    f.bytes /= kMeasuredCycles;
    f.cpuMs /= kMeasuredCycles;
    return f;
}

void BM_EventFileCycleSave(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        const CycleFigures small = measureCycles(dir.filePath(QStringLiteral("small.EVT")), 10);
        const CycleFigures large = measureCycles(dir.filePath(QStringLiteral("large.EVT")), 1000);
        // The reference: the same 1,000 records written whole (another file is always written whole).
        TFileBasedEventFileAdapter store;
        store.SetFileName(dir.filePath(QStringLiteral("large.EVT")));
        const bool loaded = store.LoadFromFile().ok;
        store.SetFileName(dir.filePath(QStringLiteral("whole.EVT")));
        const qint64 before = bench::bytesWritten();
        const bool wholeSaved = store.SaveToFile().ok;
        const double wholeBytes = double(bench::bytesWritten() - before);
        if (!small.saved || !large.saved || !loaded || !wholeSaved) {
            state.SkipWithError("a save failed");
            break;
        }
        const double changedRecordBytes = double(kEventRecordSize);
        state.counters["bytes_10"] = small.bytes;
        state.counters["bytes_1000"] = large.bytes;
        state.counters["cpu_ms_10"] = small.cpuMs;
        state.counters["cpu_ms_1000"] = large.cpuMs;
        state.counters["changed_record_bytes"] = changedRecordBytes;
        state.counters["whole_bytes_1000"] = wholeBytes;
        state.counters["bytes_1000_over_10"] = large.bytes / small.bytes;
        state.counters["bytes_1000_over_changed_records"] = large.bytes / changedRecordBytes;
    }
}

BENCHMARK(BM_EventFileCycleSave)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
