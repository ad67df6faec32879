// The cycle thread stores samples while the main thread hears of them and reads exactly what each
// notice names; meanwhile a listener of a second line comes and goes.
#include "measuring/line/sample_notices.h"

#include "line_fixture.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace measuring;
using namespace measuring::line;

namespace {

TEST(SampleNoticesThreads, TheMainThreadReadsWhatEachNoticeNamesWhileTheCycleThreadStores) {
    constexpr std::int32_t kSamples = 20'000;
    testsupport::coreApp();
    measuring::testing::WordScaleLine fixture;
    TDLine& line = fixture.line;
    TDLine other(&fixture.record);
    SampleNotices notices;

    std::int32_t heardUpTo = 0;  // main thread only
    int noticeCount = 0;
    int failures = 0;
    notices.listen(line, [&](TDLine& l, std::int32_t first, std::int32_t last) {
        ++noticeCount;
        if (first != heardUpTo + 1 || last < first || last > l.getAnzahl()) {
            ++failures;
        }
        for (std::int32_t i = first; i <= last; ++i) {
            TWertRecord r;
            l.getDaten(i, r);
            failures += r.Zeit != i || r.Wert != i % 65000 ? 1 : 0;
        }
        heardUpTo = last;
    });

    std::atomic<bool> done{false};
    std::thread cycle([&] {
        TWertRecord r;
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            BelegeWertRecord(r, i, 0, i % 65000);
            line.AddDaten(i, r);
            other.AddDaten(i, r);
            if (i % 64 == 0) {
                std::this_thread::yield();
            }
        }
        done = true;
    });
    int rounds = 0;
    SampleNotices::ListenerId passing = 0;
    const bool finished = testsupport::pumpUntil([&] {
        // The second line's only listener comes and goes: its hook is set and cleared while it stores.
        if (++rounds % 3 == 0) {
            if (passing != 0) {
                notices.unlisten(passing);
                passing = 0;
            } else {
                passing = notices.listen(other, [](TDLine&, std::int32_t, std::int32_t) {});
            }
        }
        return done && heardUpTo == kSamples;
    });
    cycle.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(heardUpTo, kSamples);
    EXPECT_EQ(failures, 0);
    EXPECT_GE(noticeCount, 1);
}

}  // namespace
