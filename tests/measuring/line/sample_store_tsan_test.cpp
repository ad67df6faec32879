// The cycle thread adds samples to a line while the main thread, painters and the web server's
// threads look them up by time and read them.
#include "measuring/line/dline.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

TEST(SampleStoreThreads, OneWriterAppendsManySamplesWhileFourReadersLookUpByTime) {
    constexpr std::int32_t kSamples = 200'000;
    measuring::testing::WordScaleLine fixture;
    TDLine& line = fixture.line;
    std::atomic<bool> done{false};

    std::thread writer([&] {
        TWertRecord r;
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            BelegeWertRecord(r, i * 2, 0, i % 65000);  // times 2, 4, 6, ...
            line.AddDaten(i, r);
        }
        done = true;
    });

    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int n = 0; n < 4; ++n) {
        readers.emplace_back([&, n] {
            std::int32_t probe = n + 1;
            long lookups = 0;
            while (!done || lookups < 1000) {
                std::this_thread::yield();
                std::lock_guard guard(line.Lock());  // one consistent view for the checks below
                const std::int32_t count = line.getAnzahl();
                const std::int32_t time = 2 * (probe % (count + 1)) + 1;  // between two samples
                const std::int32_t index = line.findIndexAtOrAfter(time);
                if (index <= count) {
                    TWertRecord r;
                    line.getDaten(index, r);
                    if (r.Zeit < time || (index > 1 && line.getDatenTime(index - 1) >= time) ||
                        r.Wert != index % 65000) {
                        ++failures;
                    }
                }
                probe = (probe * 7 + 13) & 0xFFFFF;
                ++lookups;
            }
        });
    }
    // And one more reader of the running values, as the value list does.
    std::thread display([&] {
        TDisplayRecord d;
        while (!done) {
            line.getLastReceived(d);
            std::this_thread::yield();
        }
    });
    writer.join();
    display.join();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(line.getAnzahl(), kSamples);
    EXPECT_EQ(line.findIndexAtOrAfter(2 * kSamples), kSamples);
}

// The cycle thread makes each cycle's sample pending and then stores it, while the value list reads
// the pending or the last stored value: each read sees one whole state, the pending sample included.
TEST(SampleStoreThreads, ThePendingSampleIsReadWholeWhileTheCycleThreadSetsAndStoresIt) {
    constexpr std::int32_t kCycles = 5'000;
    measuring::testing::WordScaleLine fixture;
    TDLine& line = fixture.line;
    std::atomic<bool> done{false};

    std::thread cycle([&] {
        for (std::int32_t i = 1; i <= kCycles; ++i) {
            {
                const auto s = line.samples();
                BelegeWertRecord(s->PendingSample, i, 0, i);  // time and value both i
                s->PendingIndex = i;
                s->PendingValid = 1;
            }
            std::this_thread::yield();
            const auto s = line.samples();  // the commit: store and clear in one hold of the lock
            line.AddDaten(s->PendingIndex, s->PendingSample);
            s->PendingValid = 0;
        }
        done = true;
    });
    // Each call takes the line's lock itself: no lock is held here.
    int failures = 0;
    long reads = 0;
    std::int32_t lastTime = 0;
    while (!done || reads < 1000) {
        TDisplayRecord d;
        line.getPardeckLastReceived(d);
        if (d.index > 0 && d.value != d.index) {
            ++failures;
        }
        const std::int32_t time = line.GetLastTime();  // the pending sample's, else the last stored one's
        if (time != foundation::time::kInvalidTime) {
            failures += time < lastTime ? 1 : 0;
            lastTime = time;
        }
        ++reads;
        std::this_thread::yield();
    }
    cycle.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(line.getAnzahl(), kCycles);
}

}  // namespace
