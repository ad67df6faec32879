// The MKT of 10 lines over a year sampled every 60 s (366 day intervals each) against one plain pass
// that reads and sums every sample once. Each interval finds its samples by search and reads only
// them, so the MKT should cost a small multiple of the plain pass.

#include "foundation/time/rlm.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "reports/mkt/mkt_calc.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kMktLines = 10;
constexpr int kMktStep = 60;

struct MktBenchLines {
    MktBenchLines() {
        services().needToSave = nullptr;
        services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        foundation::time::TRlm& rlm = foundation::time::rlm();
        from = rlm.ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2024);
        to = rlm.ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2025);
        for (int l = 0; l < kMktLines; ++l) {
            TKanalRecord& r = records.emplace_back();
            r.setDevice(-1);
            r.setChannel(static_cast<std::int16_t>(-1 - l));
            r.setUnitIndex(1);
            r.setLowerLimit(foundation::time::kNoValue);
            r.setUpperLimit(foundation::time::kNoValue);
            auto& line = lines.emplace_back(std::make_unique<TDLine>(&r));
            std::int32_t index = 0;
            for (std::int32_t t = from; t < to; t += kMktStep) {
                TWertRecord w;
                BelegeWertRecord(w, t, 0, 15 + (t / kMktStep % 100) / 10.0 + l);
                line->AddDaten(++index, w);
            }
        }
        reports::mkt::TTimeList days;
        for (std::int32_t t = from; t < to; t += 86400) {
            days.push_back({t, t + 86399});
        }
        intervals.push_back(days);
        periods.push_back({from, to - 1});
    }
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::deque<TKanalRecord> records;
    std::vector<std::unique_ptr<TDLine>> lines;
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
        for (const auto& l : b.lines) {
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
        double sum = 0;
        for (const auto& l : b.lines) {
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
BENCHMARK(PlainPassOverTenLines)->Unit(benchmark::kMillisecond);

}  // namespace
