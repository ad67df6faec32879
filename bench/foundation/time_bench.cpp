// Every stored sample passes through the time scale: the seconds are split into calendar fields for
// display and files, texts are parsed back, and the full date text is built for lists and exports.

#include "foundation/time/rlm.h"

#include <benchmark/benchmark.h>

namespace ft = foundation::time;

namespace {

constexpr std::int32_t kStart = -1130493171;  // 05.03.2024 14:07:09

void SecondsToCalendar(benchmark::State& state) {
    ft::TRlm& service = ft::rlm();
    std::int32_t secs = kStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.ReturnNumberRec(secs));
        secs += 3701;
    }
}
BENCHMARK(SecondsToCalendar);

void CalendarToSeconds(benchmark::State& state) {
    ft::TRlm& service = ft::rlm();
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.ConvertDateTimeToSecs(3, day, 9, 7, 14, 2024));
        day = day % 28 + 1;
    }
}
BENCHMARK(CalendarToSeconds);

void DateTimeText(benchmark::State& state) {
    ft::TRlm& service = ft::rlm();
    std::int32_t secs = kStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.ReturnDateTimeString(secs));
        ++secs;
    }
}
BENCHMARK(DateTimeText);

}  // namespace
