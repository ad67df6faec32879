// Readers on other threads (the web server asks for counts, the unacknowledged-alarm lines) while the
// main thread adds and acknowledges events: every access holds the list lock.

#include "events/store/event_file_facade.h"
#include "events/store/file_adapter.h"

#include "events/store/event_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace events;
using namespace events::test;

TEST(EventListThreads, ReadersWhileTheMainThreadAdds) {
    constexpr int kEvents = 100000;
    tEventFile store(std::make_unique<TFileBasedEventFileAdapter>());
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};

    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            std::int32_t lastCount = 0;
            QStringList lines;
            // Requests come now and then, as from web clients: a reader that scanned the list without
            // a pause would hold the lock nearly all the time and starve the adding thread.
            for (int request = 0; request < 300 && !done.load(); ++request) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                // Read before the count: the unacknowledged alarms then never outnumber it.
                const std::int32_t unacknowledged = store.GetUnquitCount();
                const std::int32_t count = store.GetCount();
                if (count < lastCount)
                    ++failures;
                lastCount = count;
                switch (t) {
                    case 0:
                        if (unacknowledged > count)
                            ++failures;
                        break;
                    case 1:
                        store.FillStringsWithUnquit(lines, false);
                        break;
                    case 2: {
                        // A record read on another thread is read under the list lock.
                        store.LockList();
                        const std::int32_t rows = store.getSensorBrokenCount();
                        const EventRecord* r = store.getNamedItem(rows, kSensorBreak);
                        if (rows > 0 && (r == nullptr || r->kind() != kSensorBreak))
                            ++failures;
                        store.UnlockList();
                        break;
                    }
                    default:
                        if (store.HasUnquitEvents() && store.adapter().LastEntryDate() == kNoTime)
                            ++failures;
                        break;
                }
            }
        });
    }

    for (int i = 0; i < kEvents; ++i) {
        const std::int32_t handle =
            store.Add(i % 50 == 0 ? alarm(kSensorBreak, i, QStringLiteral("IX01M01")) : action(i));
        if (i % 100 == 0)
            store.QuittiereEvent(handle, QStringLiteral("ok"));
    }
    done = true;
    for (auto& r : readers)
        r.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(store.GetCount(), kEvents);
    EXPECT_EQ(store.GetUnquitCount(), kEvents / 100);
}
