// Readers on other threads (the web server asks for counts, the unacknowledged-alarm lines) while the
// main thread adds and acknowledges events, or reads loaded ones: every access holds the list lock.

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/file_adapter.h"

#include "events/store/event_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

// Events loaded from a file read their records back from it: readers on other threads read them while
// the main thread shows rows and acknowledges, all under the list lock.
TEST(EventListThreads, ReadersOfLoadedEventsWhileTheMainThreadReadsAndAcknowledges) {
    constexpr int kEvents = 20000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.EVT"));
    {
        EventFileWriter writer(path);
        for (int i = 0; i < kEvents; ++i)
            writer.write(withHandle(alarm(kLimitViolation, i, QStringLiteral("IX%1").arg(i % 7)), i));
        ASSERT_TRUE(writer.commit().ok);
    }
    tEventFile store(std::make_unique<TFileBasedEventFileAdapter>());
    store.SetFileName(path);
    ASSERT_TRUE(store.LoadFromFile().ok);
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};

    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&, t] {
            QStringList lines;
            for (int request = 0; request < 200 && !done.load(); ++request) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                if (t == 0) {
                    store.FillStringsWithUnquit(lines, false);
                    if (lines.size() > kEvents)
                        ++failures;
                } else {
                    store.LockList();
                    const EventRecord* r = store.getNamedItem(1 + request * 97 % kEvents, kLimitViolation);
                    if (r == nullptr || r->kind() != kLimitViolation)
                        ++failures;
                    store.UnlockList();
                }
            }
        });
    }
    for (int row = 1; row <= kEvents; row += 13) {
        store.LockList();
        const EventRecord* r = store.getNamedItem(row, kLimitViolation);
        if (r == nullptr || r->time() != row - 1)
            ++failures;
        store.UnlockList();
        if (row % 10 == 1)
            store.QuittiereEvent(row - 1, QStringLiteral("ok"));
    }
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(failures.load(), 0);
}
