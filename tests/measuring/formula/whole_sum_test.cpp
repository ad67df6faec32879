// The whole-line sum behind SUM: a plain sum, or for a flow unit the volume over the covered time.
#include "measuring/line/whole_sum.h"

#include "formula_lines_fixture.h"

#include <gtest/gtest.h>

namespace measuring::formula::testing {
namespace {

TEST(WholeSum, PlainSumOrVolumeByUnit) {
    struct Case {
        const char* unit;
        std::vector<double> values;  // one hour apart
        double expected;
    };
    for (const Case& c : {Case{"m³/h", {2, 4}, 3}, Case{"°C", {2, 4}, 6}, Case{"l/min", {10, 10, 10}, 1200},
                          Case{"°C", {}, 1.7e308}, Case{"m³/h", {1.7e308}, 0}}) {
        SCOPED_TRACE(c.unit);
        FormulaLinesRig f;
        services().unitName = [&](std::int32_t) { return QString::fromUtf8(c.unit); };
        TDLine& line = f.formulaLine(1, "1;");
        line.kanalRecord()->setUnitIndex(3);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            line::TWertRecord r;
            line::BelegeWertRecord(r, 1000000 + static_cast<std::int32_t>(i) * 3600, 0, c.values[i]);
            line.AddDaten(static_cast<std::int32_t>(i + 1), r);
        }
        EXPECT_NEAR(line::getSummeUeberAlles(line), c.expected, 1e-6);
    }
}

}  // namespace
}  // namespace measuring::formula::testing
