// A display item reads its line's newest sample while the cycle thread stores new ones: value,
// minimum, maximum and limit state always come from one sample; a bar reads its statistics.
#include "diagrams/items/item_line.h"

#include "../line_fixture_list.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace diagrams;
using diagrams_test::FixtureLines;

TEST(ItemLineThreads, TheNewestSampleIsReadWholeWhileTheCycleThreadStores) {
    FixtureLines lines(1);
    TDLine& line = *lines.line(0);
    std::atomic<bool> done{false};
    std::thread cycle([&] {
        for (int i = 1; i <= 2000; ++i) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, 1000 + i, 0, i % 100);
            r.Min = r.Wert - 1;
            r.Max = r.Wert + 1;
            line.AddDaten(line.getAnzahl() + 1, r);
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        const items::NewestSample s = items::newestSample(line);
        if (s.present) {
            EXPECT_NEAR(s.min, s.value - 1, 0.05);
            EXPECT_NEAR(s.max, s.value + 1, 0.05);
        }
        (void)items::lineFlags(line);
        ++reads;
    }
    cycle.join();
    EXPECT_NEAR(items::newestSample(line).value, 0, 0.05);  // 2000 % 100
}

// The bar display reads its line's statistics, extremes and sample mark on the main thread while
// the cycle thread stores samples: each read holds the line's lock, and the extremes span the values.
TEST(ItemLineThreads, BarStatisticsAreReadUnderTheLinesLockWhileTheCycleThreadStores) {
    FixtureLines lines(1);
    TDLine& line = *lines.line(0);
    std::atomic<bool> done{false};
    std::thread cycle([&] {
        for (int i = 1; i <= 1000; ++i) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, 1000 + i, 0, i % 50);
            line.AddDaten(line.getAnzahl() + 1, r);
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        const auto [min, max] = items::wholeLineExtremes(line);
        if (items::sampleMark(line).first > 0) {
            EXPECT_LE(min, max);
        }
        (void)items::runningStatistics(line);
        (void)items::rangeStatistics(line);
        ++reads;
    }
    cycle.join();
    EXPECT_EQ(items::sampleMark(line), std::make_pair(1000, 2000));
    EXPECT_NEAR(items::wholeLineExtremes(line).second, 49, 0.05);
}

}  // namespace
