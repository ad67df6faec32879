// The cycle thread appends while the main thread, painters and the web server look samples up.
#include "measuring/line/sample_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace measuring::line;

namespace {

TEST(SampleStoreThreads, OneWriterAppendsAMillionSamplesWhileFourReadersLookUpByTime) {
    constexpr std::int32_t kSamples = 1'000'000;
    SampleStore store(SampleStore::Encoding::Words);
    std::atomic<bool> done{false};

    std::thread writer([&] {
        SampleEntry e;
        for (std::int32_t i = 1; i <= kSamples; ++i) {
            e.setWord(static_cast<std::uint16_t>(i % 65000));
            e.setZeit(i * 2);  // times 2, 4, 6, ...
            store.put(i, e);
        }
        done = true;
    });

    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            std::int32_t probe = r + 1;
            long lookups = 0;
            while (!done || lookups < 1000) {
                const std::int32_t count = store.count();
                const std::int32_t time = 2 * (probe % (count + 1)) + 1;  // between two samples
                const std::int32_t index = store.findFirstAtOrAfter(time);
                // The sample found lies after the time; the one before it (if any) before the time.
                if (index <= store.count()) {
                    if (store.timeAt(index) < time || (index > 1 && store.timeAt(index - 1) >= time)) {
                        ++failures;
                    }
                }
                probe = (probe * 7 + 13) & 0xFFFFF;
                ++lookups;
                std::this_thread::yield();
            }
        });
    }
    writer.join();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(store.count(), kSamples);
    EXPECT_EQ(store.findFirstAtOrAfter(2 * kSamples), kSamples);
}

}  // namespace
