// One second of 8 kHz audio through the A-law encoder and through the DTMF detector, against one
// second of real time: the counter "of_real_time" is the share of that second the work takes, so a
// call keeps up with its line while the counter stays far below 1.

#include "plugins/isdn/alaw.h"
#include "plugins/isdn/dtmf_detector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr int kSecond = 8000;

std::vector<std::int16_t> keyTone() {
    std::vector<std::int16_t> samples(kSecond);
    for (int n = 0; n < kSecond; ++n) {
        const double t = n / 8000.0;
        samples[n] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 697 * t) +
                                               8000 * std::sin(2 * std::numbers::pi * 1209 * t));
    }
    return samples;
}

void reportShareOfRealTime(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double seconds = std::chrono::duration<double>(spent).count();
    state.counters["of_real_time"] = seconds / static_cast<double>(state.iterations());
}

void BM_ALawOneSecond(benchmark::State& state) {
    const auto samples = keyTone();
    std::vector<std::uint8_t> line(kSecond);
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSecond; ++i) {
            line[i] = plugins::isdn::LinearToALaw(samples[i]);
        }
        benchmark::DoNotOptimize(line.data());
        spent += std::chrono::steady_clock::now() - start;
    }
    reportShareOfRealTime(state, spent);
}
BENCHMARK(BM_ALawOneSecond);

void BM_DTMFOneSecond(benchmark::State& state) {
    const auto samples = keyTone();
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plugins::isdn::TDTMFDetector detector;
        int keys = 0;
        for (auto s : samples) {
            keys += detector.Detect(s) != '\0';
        }
        benchmark::DoNotOptimize(keys);
        spent += std::chrono::steady_clock::now() - start;
    }
    reportShareOfRealTime(state, spent);
}
BENCHMARK(BM_DTMFOneSecond);

}  // namespace
