// Sums, means and report values are computed on the thread that asks while the cycle thread keeps
// adding samples to the source line: every computation sees whole samples and nothing races (run
// under TSan).
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "list_fixture.h"
#include "measuring/line/line_kind.h"
#include "measuring/line/report_values.h"
#include "measuring/line/sum_mean.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace measuring;
using namespace measuring::testing;
using namespace measuring::line;

namespace {

class SumMeanThreads : public ProgramDirTest {
protected:
    ListRig rig;
};

TEST_F(SumMeanThreads, ComputationsWhileTheCycleThreadAddsSamples) {
    const std::int32_t t0 = foundation::time::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 0, 2024);
    rig.lines.Add(&rig.record(-1, -1));
    TDLine& source = *rig.lines.FindALineByDeviceAndChannel(-1, -1);
    rig.lines.Add(&rig.record(kSum, -1));
    TDLine& sum = *rig.lines.FindALineByDeviceAndChannel(kSum, -1);
    rig.lines.Add(&rig.record(kMean, -1));
    TDLine& mean = *rig.lines.FindALineByDeviceAndChannel(kMean, -1);
    TWertRecord first;
    BelegeWertRecord(first, t0, 0, 1.0);
    // Added before the thread starts, so no computation meets an empty source; the thread goes on
    // with number 2.
    source.AddDaten(1, first);

    constexpr std::int32_t kSumMeanThreadSamples = 20000;
    std::atomic<bool> done{false};
    // The thread touches only the source line. The sum and mean lines belong to the main thread,
    // so the source is the one line both share.
    std::thread cycle([&] {
        for (std::int32_t i = 2; i <= kSumMeanThreadSamples; ++i) {
            TWertRecord r;
            BelegeWertRecord(r, t0 + i - 1, 0, 1.0);
            source.AddDaten(i, r);
        }
        done = true;
    });

    int runs = 0;
    int wrong = 0;
    // At least three runs, even if the thread has finished before the first one.
    while (!done || runs < 3) {
        ++runs;
        // Emptied first, so that the count and last value checked below come from this run alone.
        sum.Deldaten();
        SumParameters p;
        p.start = t0;
        p.end = t0 + kSumMeanThreadSamples;
        // Twice the whole time span, so no interval border falls among the samples and restarts
        // the sum. After 500 samples the last value must be 500.
        p.interval = 2 * kSumMeanThreadSamples;
        p.type = kIntervalIndividual;
        BerechneSumme(source, sum, p);
        // Every value is 1: the running sum counts the samples it saw.
        const std::int32_t n = sum.getAnzahl();
        if (n > 0 && std::abs(sum.getDatenWert(n) - n) > 1e-3) {
            ++wrong;
        }
        mean.Deldaten();
        BerechneHalvorMittel(source, mean, kMeanList, {}, {{t0, t0 + kSumMeanThreadSamples}});
        // The single interval covers all samples, so exactly one mean is due, and a mean of ones
        // is 1 however many were seen.
        if (mean.getAnzahl() != 1 || std::abs(mean.getDatenWert(1) - 1) > 1e-9) {
            ++wrong;
        }
        NormalReportValues v;
        berechneNormalReportMittel(source, t0, t0 + kSumMeanThreadSamples, v);
        if (v.found == 1 && std::abs(v.mean - 1) > 1e-9) {
            ++wrong;
        }
    }
    // The full count may be checked only once the thread has ended.
    cycle.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(runs, 3);
    EXPECT_EQ(source.getAnzahl(), kSumMeanThreadSamples);
}

}  // namespace
