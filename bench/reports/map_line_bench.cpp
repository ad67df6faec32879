// The report engine against one plain pass over the same samples: a free hourly report over a year
// (8,784 slots in 2024) of 8 lines sampled every 60 s. The engine searches each slot's first sample
// and walks only the slot's samples, so it should cost a small multiple of reading every sample once.

#include "foundation/time/rlm.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "reports/tables/map_line.h"
#include "support/year_lines.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kLines = 8;
constexpr int kStep = 60;

class BenchLines final : public reports::tables::ReportLineSource {
public:
    std::optional<TDLineView> FindALineByHandle(std::int32_t handle) const override {
        for (const auto& l : lines_) {
            if (TDLineView(*l).LineHandle() == handle) {
                return TDLineView(*l);
            }
        }
        return std::nullopt;
    }
    std::optional<TDLineView> ReturnPartnerKanal(TDLineView) const override { return std::nullopt; }

    bench::YearLines year_{kLines, kStep, 0};
    std::vector<std::unique_ptr<TDLine>>& lines_ = year_.lines;
};

BenchLines& benchLines() {
    static BenchLines lines;
    return lines;
}

void FreeHourlyReportOfAYear(benchmark::State& state) {
    BenchLines& lines = benchLines();
    reports::tables::TSelbrookReportClass d;
    d.SetReportTyp(reports::tables::kFreeReport);
    d.SetColumnType(reports::tables::kHourGrid);
    foundation::time::TRlm& rlm = foundation::time::rlm();
    d.SetStartDate(rlm.ConvertSecsToDateTimeValue(rlm.ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2024)));
    d.SetEndDate(rlm.ConvertSecsToDateTimeValue(rlm.ConvertDateTimeToSecs(12, 31, 59, 59, 23, 2024)));
    for (const auto& l : lines.lines_) {
        d.AddKanal(TDLineView(*l).LineHandle());
    }
    for (auto _ : state) {
        reports::tables::tMapLine m(lines);
        m.SetMrc(&d);
        m.Run();
        benchmark::DoNotOptimize(m.GetCount());
    }
    state.counters["slots"] = 8784;
}
BENCHMARK(FreeHourlyReportOfAYear)->Unit(benchmark::kMillisecond);

// The reference: every sample of the 8 lines read once under its line's lock and summed.
void PlainPassOverTheSamples(benchmark::State& state) {
    BenchLines& lines = benchLines();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lines.year_.sumEverySample());
    }
}
BENCHMARK(PlainPassOverTheSamples)->Unit(benchmark::kMillisecond);

}  // namespace
