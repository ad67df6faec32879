// How fast samples go into the data lines and come out by time, and what a stored sample costs in
// memory. Lines are device lines: every value is scaled to its stored word under the line's lock.

#include "measuring/line/dline.h"
#include "support/range_channel.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

bench::RangeChannel channel{-50.0f, 150.0f};

TKanalRecord deviceRecord() {
    TKanalRecord r;
    r.setDevice(1);
    r.setChannel(1);
    r.setUnitIndex(-1);
    r.setLowerLimit(foundation::time::kNoValue);
    r.setUpperLimit(foundation::time::kNoValue);
    r.setChannelObject(std::shared_ptr<const ChannelObject>(std::shared_ptr<const void>(), &channel));
    return r;
}

TWertRecord sampleAt(std::int32_t time) {
    TWertRecord r;
    BelegeWertRecord(r, time, 0, (time % 2000) / 10.0 - 50.0);
    return r;
}

// No hub in a benchmark: the need-to-save notification costs nothing.
void quietServices() {
    services().needToSave = nullptr;
}

void AppendIntoOneLine(benchmark::State& state) {
    quietServices();
    TKanalRecord record = deviceRecord();
    auto line = std::make_unique<TDLine>(&record);
    std::int32_t index = 0;
    for (auto _ : state) {
        if (++index > 5'000'000) {
            state.PauseTiming();
            line->Deldaten();
            index = 1;
            state.ResumeTiming();
        }
        line->AddDaten(index, sampleAt(index));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AppendIntoOneLine);

// One cycle: every one of 1000 lines gets its one sample.
void AppendOneCycleInto1000Lines(benchmark::State& state) {
    quietServices();
    std::vector<TKanalRecord> records(1000, deviceRecord());
    std::vector<std::unique_ptr<TDLine>> lines;
    for (auto& r : records) {
        lines.push_back(std::make_unique<TDLine>(&r));
    }
    std::int32_t cycle = 0;
    for (auto _ : state) {
        if (++cycle > 20'000) {
            state.PauseTiming();
            for (auto& l : lines) {
                l->Deldaten();
            }
            cycle = 1;
            state.ResumeTiming();
        }
        for (auto& l : lines) {
            l->AddDaten(cycle, sampleAt(cycle));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(AppendOneCycleInto1000Lines);

void LookupByTime(benchmark::State& state) {
    quietServices();
    const std::int32_t n = static_cast<std::int32_t>(state.range(0));
    TKanalRecord record = deviceRecord();
    TDLine line(&record);
    for (std::int32_t i = 1; i <= n; ++i) {
        line.AddDaten(i, sampleAt(i * 10));
    }
    std::int32_t probe = 1;
    for (auto _ : state) {
        probe = (probe * 1103515245 + 12345) & 0x7FFFFFFF;
        benchmark::DoNotOptimize(line.findIndexAtOrAfter(probe % (n * 10)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LookupByTime)->Arg(1'000)->Arg(1'000'000)->Arg(30'000'000);

// Heap bytes per stored sample of a word line (a device line) and of a float line (a formula line);
// the block layout alone gives 20.02.
void MemoryPerSample(benchmark::State& state) {
    quietServices();
    constexpr std::int32_t kSamples = 1'000'000;
    TKanalRecord record = deviceRecord();
    if (state.range(0) != 0) {
        record.setChannel(-1);  // a formula line keeps floats
    }
    for (auto _ : state) {
        const auto before = mallinfo2().uordblks;
        auto line = std::make_unique<TDLine>(&record);
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            line->AddDaten(i, sampleAt(i));
        }
        const auto after = mallinfo2().uordblks;
        state.counters["bytes_per_sample"] = static_cast<double>(after - before) / kSamples;
    }
}
BENCHMARK(MemoryPerSample)->ArgName("floats")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
