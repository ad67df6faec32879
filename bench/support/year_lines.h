#pragma once
// Value lines in °C sampled every `step` seconds through 2024, for the report benchmarks, and the plain
// pass they are measured against: every sample read once under its line's lock and summed.

#include "foundation/time/rlm.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace bench {

struct YearLines {
    // Line l holds (t / step % 100) / 10 + base + l.
    YearLines(int count, int step, double base) {
        using namespace measuring;
        services().needToSave = nullptr;
        services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        from = foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2024);
        to = foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2025);
        for (int l = 0; l < count; ++l) {
            TKanalRecord& r = records.emplace_back();
            r.setDevice(-1);
            r.setChannel(static_cast<std::int16_t>(-1 - l));
            r.setUnitIndex(1);
            r.setLowerLimit(foundation::time::kNoValue);
            r.setUpperLimit(foundation::time::kNoValue);
            auto& line = lines.emplace_back(std::make_unique<line::TDLine>(&r));
            std::int32_t index = 0;
            for (std::int32_t t = from; t < to; t += step) {
                line::TWertRecord w;
                line::BelegeWertRecord(w, t, 0, (t / step % 100) / 10.0 + base + l);
                line->AddDaten(++index, w);
            }
        }
    }

    // The reference pass.
    double sumEverySample() const {
        double sum = 0;
        for (const auto& l : lines) {
            const measuring::line::TDLineView view(*l);
            std::lock_guard guard(view.Lock());
            const std::int32_t count = view.getAnzahl();
            for (std::int32_t i = 1; i <= count; ++i) {
                measuring::line::TWertRecord r;
                view.getDaten(i, r);
                sum += r.Wert;
            }
        }
        return sum;
    }

    std::int32_t from = 0;
    std::int32_t to = 0;
    std::deque<measuring::TKanalRecord> records;
    std::vector<std::unique_ptr<measuring::line::TDLine>> lines;
};

}  // namespace bench
