// The report engine against one plain pass over the same samples: a free hourly report over a year
// (8,784 slots in 2024) of 8 lines sampled every 60 s. The engine searches each slot's first sample
// and walks only the slot's samples, so it should cost a small multiple of reading every sample once.

#include "foundation/time/rlm.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "reports/tables/map_line.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kLines = 8;
constexpr int kStep = 60;

class BenchLines final : public reports::tables::ReportLineSource {
public:
    BenchLines() {
        services().needToSave = nullptr;
        services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        const std::int32_t from = foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2024);
        const std::int32_t to = foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2025);
        for (int l = 0; l < kLines; ++l) {
            TKanalRecord& r = records_.emplace_back();
            r.setDevice(-1);
            r.setChannel(static_cast<std::int16_t>(-1 - l));
            r.setUnitIndex(1);
            r.setLowerLimit(foundation::time::kNoValue);
            r.setUpperLimit(foundation::time::kNoValue);
            auto& line = lines_.emplace_back(std::make_unique<TDLine>(&r));
            std::int32_t index = 0;
            for (std::int32_t t = from; t < to; t += kStep) {
                TWertRecord w;
                BelegeWertRecord(w, t, 0, (t / kStep % 100) / 10.0 + l);
                line->AddDaten(++index, w);
            }
        }
    }
    std::optional<TDLineView> FindALineByHandle(std::int32_t handle) const override {
        for (const auto& l : lines_) {
            if (TDLineView(*l).LineHandle() == handle) {
                return TDLineView(*l);
            }
        }
        return std::nullopt;
    }
    std::optional<TDLineView> ReturnPartnerKanal(TDLineView) const override { return std::nullopt; }

    std::deque<TKanalRecord> records_;
    std::vector<std::unique_ptr<TDLine>> lines_;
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
        double sum = 0;
        for (const auto& l : lines.lines_) {
            const TDLineView view(*l);
            std::lock_guard guard(view.Lock());
            const std::int32_t count = view.getAnzahl();
            for (std::int32_t i = 1; i <= count; ++i) {
                TWertRecord r;
                view.getDaten(i, r);
                sum += r.Wert;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPassOverTheSamples)->Unit(benchmark::kMillisecond);

}  // namespace
