// The MKT of 10 lines over a year sampled every 60 s (366 day intervals each) against one plain pass
// that reads and sums every sample once. Each interval finds its samples by search and reads only
// them, so the MKT should cost a small multiple of the plain pass.

#include "reports/mkt/mkt_calc.h"
#include "support/year_lines.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kMktLines = 10;
constexpr int kMktStep = 60;

// Ten lines of 15 to 25 °C and the 366 day intervals of 2024 as one period.
struct MktBenchLines {
    MktBenchLines() {
        reports::mkt::TTimeList days;
        for (std::int32_t t = year.from; t < year.to; t += 86400) {
            days.push_back({t, t + 86399});
        }
        intervals.push_back(days);
        periods.push_back({year.from, year.to - 1});
    }
    bench::YearLines year{kMktLines, kMktStep, 15};
    reports::mkt::TTimeList periods;
    std::vector<reports::mkt::TTimeList> intervals;
};

MktBenchLines& mktBenchLines() {
    static MktBenchLines lines;
    return lines;
}

void MktOfTenLinesOverAYear(benchmark::State& state) {
    MktBenchLines& b = mktBenchLines();
    const reports::mkt::MktParameters parameters;
    for (auto _ : state) {
        double sum = 0;
        for (const auto& l : b.year.lines) {
            reports::mkt::TMKTCalc calc(parameters, b.periods, b.intervals);
            calc.SetLine(*l);
            calc.Run();
            sum += calc.GetMKT(0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(MktOfTenLinesOverAYear)->Unit(benchmark::kMillisecond);

// The reference: every sample of the 10 lines read once under its line's lock and summed.
void PlainPassOverTenLines(benchmark::State& state) {
    MktBenchLines& b = mktBenchLines();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.year.sumEverySample());
    }
}
BENCHMARK(PlainPassOverTenLines)->Unit(benchmark::kMillisecond);

}  // namespace
