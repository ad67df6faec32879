// How fast samples go into the stores and come out by time, and what a stored sample costs in memory.

#include "measuring/line/sample_store.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

using namespace measuring::line;

namespace {

SampleEntry entryAt(std::int32_t time) {
    SampleEntry e;
    e.setWord(static_cast<std::uint16_t>(time & 0x7FFF));
    e.setZeit(time);
    e.setFlag2(1);
    return e;
}

void AppendIntoOneLine(benchmark::State& state) {
    auto store = std::make_unique<SampleStore>(SampleStore::Encoding::Words);
    std::int32_t index = 0;
    for (auto _ : state) {
        ++index;
        if (index > 5'000'000) {
            state.PauseTiming();
            store->clear();
            index = 1;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(store->put(index, entryAt(index)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AppendIntoOneLine);

// One cycle: every one of 1000 lines gets its one sample.
void AppendOneCycleInto1000Lines(benchmark::State& state) {
    std::vector<std::unique_ptr<SampleStore>> lines;
    for (int i = 0; i < 1000; ++i) {
        lines.push_back(std::make_unique<SampleStore>(SampleStore::Encoding::Words));
    }
    std::int32_t cycle = 0;
    for (auto _ : state) {
        ++cycle;
        if (cycle > 20'000) {
            state.PauseTiming();
            for (auto& l : lines) {
                l->clear();
            }
            cycle = 1;
            state.ResumeTiming();
        }
        for (auto& l : lines) {
            l->put(cycle, entryAt(cycle));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(AppendOneCycleInto1000Lines);

void LookupByTime(benchmark::State& state) {
    const std::int32_t n = static_cast<std::int32_t>(state.range(0));
    SampleStore store(SampleStore::Encoding::Words);
    for (std::int32_t i = 1; i <= n; ++i) {
        store.put(i, entryAt(i * 10));
    }
    std::int32_t probe = 1;
    for (auto _ : state) {
        probe = (probe * 1103515245 + 12345) & 0x7FFFFFFF;
        benchmark::DoNotOptimize(store.findFirstAtOrAfter(probe % (n * 10)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LookupByTime)->Arg(1'000)->Arg(1'000'000)->Arg(30'000'000);

// Heap bytes per stored sample; the block layout alone gives 20.02.
void MemoryPerSample(benchmark::State& state) {
    constexpr std::int32_t kSamples = 1'000'000;
    for (auto _ : state) {
        const auto before = mallinfo2().uordblks;
        auto store = std::make_unique<SampleStore>(SampleStore::Encoding::Words);
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            store->put(i, entryAt(i));
        }
        const auto after = mallinfo2().uordblks;
        state.counters["bytes_per_sample"] = static_cast<double>(after - before) / kSamples;
    }
}
BENCHMARK(MemoryPerSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
