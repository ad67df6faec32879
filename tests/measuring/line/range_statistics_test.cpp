// The statistics between two times (what the two-cursor table shows): read from the store's summaries,
// they must give what a pass over every sample between the two cursors' samples gives.
#include "measuring/line/dline.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;
using measuring::testing::FakeChannel;

namespace {

// The statistics the slow way: the samples from the one at or after `from` to the one at or after
// `to` (in either order), each read on its own, the valid values counted.
TRangeStatistics direct(const TDLine& line, std::uint8_t zeroBased, std::int32_t from, std::int32_t to) {
    const std::int32_t offset = line.GetOffset(zeroBased);
    std::int32_t first = 0;
    std::int32_t last = 0;
    line.Suche(std::min(from, to) + offset, first);
    line.Suche(std::max(from, to) + offset, last);
    last = std::min(last, line.getAnzahl());
    TRangeStatistics s;
    long double sum = 0;
    for (std::int32_t i = first; i <= last; ++i) {
        TWertRecord r;
        line.getDaten(i, r);
        if (ft::compWrongData(r.Wert) || r.Flag2 == 0)
            continue;
        s.minimum = s.count == 0 ? r.Wert : std::min(s.minimum, r.Wert);
        s.maximum = s.count == 0 ? r.Wert : std::max(s.maximum, r.Wert);
        sum += r.Wert;
        ++s.count;
    }
    if (s.count > 0)
        s.mean = static_cast<double>(sum / s.count);
    return s;
}

void expectSame(const TRangeStatistics& got, const TRangeStatistics& want, const std::string& where) {
    EXPECT_EQ(got.count, want.count) << where;
    EXPECT_EQ(got.minimum, want.minimum) << where;
    EXPECT_EQ(got.maximum, want.maximum) << where;
    if (want.count == 0)
        EXPECT_EQ(got.mean, ft::kNoValue) << where;
    else
        EXPECT_NEAR(got.mean, want.mean, 1e-12 * std::max(1.0, std::abs(want.mean))) << where;
}

// Samples two seconds apart from t0: runs of plain values long enough to fill whole summary groups,
// with gaps (no valid flag), device errors and "no value" markers among them now and then.
void fill(TDLine& line, std::mt19937& random, std::int32_t count, std::int32_t t0) {
    std::uniform_real_distribution<double> value(-40.0, 140.0);
    std::uniform_int_distribution<int> odd(0, 999);
    for (std::int32_t i = 0; i < count; ++i) {
        TWertRecord r;
        BelegeWertRecord(r, t0 + 2 * i, 0, value(random));
        const int o = odd(random);
        // Mostly quiet stretches, with bursts of odd samples in some thousands of them.
        if ((i / 3000) % 2 == 1 && o < 30) {
            if (o < 10)
                r.Flag2 = 0;
            else if (o < 20)
                r.Wert = ft::kDeviceErrorK;
            else {
                r.Wert = ft::kNoValue;
                r.Fehler = 1;
            }
        }
        line.AddDatenNoAction(line.getAnzahl() + 1, r);
    }
}

struct Kind {
    const char* name;
    bool device;  // word line of a device channel, else a float line
    float low;    // display range of the device channel
    float high;
};

TEST(RangeStatistics, MatchesAPassOverEverySampleOverRandomRanges) {
    const Kind kinds[] = {
        {"float line", false, 0, 0},
        {"word line", true, -50.0f, 150.0f},
        {"word line with a falling scale", true, 150.0f, -50.0f},
    };
    constexpr std::int32_t kT0 = 1000000;
    constexpr std::int32_t kCount = 12345;
    for (const Kind& kind : kinds) {
        measuring::testing::ScopedServices scoped;
        FakeChannel channel;
        channel.low = kind.low;
        channel.high = kind.high;
        TKanalRecord record = kind.device ? measuring::testing::deviceRecord(channel, 1, 1)
                                          : measuring::testing::derivedRecord(-1, -1);
        TDLine line{&record};
        std::mt19937 random(7);
        fill(line, random, kCount, kT0);
        ASSERT_EQ(line.getAnzahl(), kCount);
        // Cursor times anywhere from before the first sample to after the last, on samples and
        // between them; the zero-based axis counts from the first sample.
        std::uniform_int_distribution<std::int32_t> time(kT0 - 50, kT0 + 2 * kCount + 50);
        for (int n = 0; n < 300; ++n) {
            const std::uint8_t zeroBased = n % 5 == 0 ? 1 : 0;
            const std::int32_t shift = zeroBased != 0 ? kT0 : 0;
            const std::int32_t a = time(random) - shift;
            // Short ranges as well as long ones, in either order.
            const std::int32_t b = n % 3 == 0 ? a + std::uniform_int_distribution<std::int32_t>(0, 40)(random)
                                              : time(random) - shift;
            const std::string where = std::string(kind.name) + " from " + std::to_string(a) + " to " +
                                      std::to_string(b) + (zeroBased != 0 ? " zero-based" : "");
            expectSame(line.statisticsBetween(zeroBased, a, b), direct(line, zeroBased, a, b), where);
        }
    }
}

// Both cursors' samples count: a cursor between two samples shows the later one, which is inside.
TEST(RangeStatistics, TakesTheSamplesBothCursorsShow) {
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    TDLine line{&record};
    for (const auto& [t, v] : {std::pair{10, 4.0}, {20, 1.0}, {30, 9.0}, {40, 2.0}})
        line.AddDatenNoAction(line.getAnzahl() + 1, measuring::testing::sample(v, t));
    struct Case {
        std::int32_t from;
        std::int32_t to;
        std::int32_t count;
        double minimum;
        double maximum;
        double mean;
    };
    const Case cases[] = {
        {10, 20, 2, 1, 4, 2.5},  // on samples
        {12, 25, 2, 1, 9, 5},    // between samples: 20 and 30
        {25, 12, 2, 1, 9, 5},    // the cursors crossed
        {31, 31, 1, 2, 2, 2},    // both show the sample at 40
        {0, 99, 4, 1, 9, 4},     // beyond both ends
    };
    for (const Case& c : cases) {
        const TRangeStatistics s = line.statisticsBetween(0, c.from, c.to);
        EXPECT_EQ(s.count, c.count) << c.from << ".." << c.to;
        EXPECT_EQ(s.minimum, c.minimum) << c.from << ".." << c.to;
        EXPECT_EQ(s.maximum, c.maximum) << c.from << ".." << c.to;
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.from << ".." << c.to;
    }
    EXPECT_EQ(line.statisticsBetween(0, 41, 99).count, 0);
    EXPECT_EQ(line.statisticsBetween(0, 41, 99).minimum, ft::kNoValue);
}

}  // namespace
