// Sessions: found again by id, ended after their idle time, capped in number.

#include "mainwindow/web/web_sessions.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::web;
using namespace std::chrono_literals;

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    // The returned function reads this object through its pointer, so the clock must outlive the
    // store and stay in place; the tests declare it first.
    SessionStore::Clock clock() {
        return [this] { return now; };
    }
};

TEST(WebSessions, SessionsEndAfterTwentyIdleMinutesUnlessUsed) {
    FakeClock t;
    SessionStore store({20min, 100, 30s, t.clock()});
    const auto [idA, a] = store.create();
    const auto [idB, b] = store.create();
    EXPECT_NE(idA, idB);
    EXPECT_EQ(idA.size(), 32);
    t.now += 15min;
    EXPECT_EQ(store.find(idA), a);  // used: its idle time starts again
    t.now += 15min;
    EXPECT_EQ(store.find(idA), a);
    // At minute 30, a was last used just now while b has been idle since minute 0, beyond the 20
    // allowed, so one session remains.
    store.expire();
    EXPECT_EQ(store.count(), 1u);
    EXPECT_EQ(store.find(idB), nullptr);
    EXPECT_EQ(store.find(QStringLiteral("forged")), nullptr);
    t.now += 21min;
    EXPECT_EQ(store.find(idA), nullptr);
}

TEST(WebSessions, TheCapDropsTheSessionUsedLongestAgo) {
    FakeClock t;
    SessionStore store({20min, 3, 30s, t.clock()});
    std::vector<QString> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(store.create().first);
        // Creation times of 0, 1 and 2 s give the sessions a clear order of last use.
        t.now += 1s;
    }
    // Used at 3 s, the first session becomes the newest, which leaves ids[1] from 1 s as the one
    // the fourth pushes out.
    store.find(ids[0]);
    const QString fourth = store.create().first;
    EXPECT_EQ(store.count(), 3u);
    EXPECT_NE(store.find(ids[0]), nullptr);
    EXPECT_EQ(store.find(ids[1]), nullptr);
    EXPECT_NE(store.find(ids[2]), nullptr);
    EXPECT_NE(store.find(fourth), nullptr);
}

TEST(WebSessions, TheCleanerRemovesEndedSessions) {
    // Atomic because the cleaner reads the clock while the test thread moves it.
    std::atomic<long long> offsetMinutes{0};
    SessionStore store({20min, 100, 1ms, [&] {
                            return std::chrono::steady_clock::time_point{} +
                                   std::chrono::minutes(offsetMinutes.load());
                        }});
    store.create();
    store.startCleaner();
    offsetMinutes = 30;
    for (int i = 0; i < 5000 && store.count() != 0; ++i)
        std::this_thread::sleep_for(1ms);
    store.stopCleaner();
    EXPECT_EQ(store.count(), 0u);
}

}  // namespace
