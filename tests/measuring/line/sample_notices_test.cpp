// Samples stored on the cycle thread reach a listener on the main thread: once per batch, with the
// first and last index stored, and never after the listener, the line or the notices went.
#include "measuring/line/sample_notices.h"

#include "line_fixture.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <thread>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

// Counts the queued work that reaches the main thread's message targets: the posts to it.
class PostCounter : public QObject {
public:
    PostCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver->inherits("platform::MessageTarget") && event->type() >= QEvent::User) {
            ++posts;
        }
        return false;
    }
    int posts = 0;
};

struct Heard {
    std::thread::id thread;
    std::int32_t first;
    std::int32_t last;
    bool operator==(const Heard&) const = default;
};

class SampleNoticesTest : public ::testing::Test {
protected:
    SampleNoticesTest() { testsupport::coreApp(); }

    // Stores the samples on a thread of their own, as the cycle thread does, and waits for it; the
    // main thread runs no event meanwhile.
    static void storeOnCycleThread(TDLine& line, const std::vector<std::int32_t>& indices) {
        std::thread cycle([&] {
            TWertRecord r;
            for (std::int32_t i : indices) {
                BelegeWertRecord(r, 1000 + i, 0, i % 100);
                line.AddDaten(i, r);
            }
        });
        cycle.join();
    }
    static std::vector<std::int32_t> indices(std::int32_t first, std::int32_t last) {
        std::vector<std::int32_t> v;
        for (std::int32_t i = first; i <= last; ++i) {
            v.push_back(i);
        }
        return v;
    }
    static void runMainThreadEvents() { QCoreApplication::sendPostedEvents(); }

    SampleNotices::Listener recordInto(std::vector<Heard>& heard) {
        return [&heard](TDLine&, std::int32_t first, std::int32_t last) {
            heard.push_back({std::this_thread::get_id(), first, last});
        };
    }

    measuring::testing::ScopedServices scoped;
    measuring::testing::FakeChannel channel;
    TKanalRecord record = measuring::testing::deviceRecord(channel, 5, 1);
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SampleNoticesTest, ABatchStoredOnTheCycleThreadIsOneNoticeOnTheMainThread) {
    TDLine line(&record);
    storeOnCycleThread(line, indices(1, 20));  // before anyone listens: never told
    SampleNotices notices;
    std::vector<Heard> heard;
    notices.listen(line, recordInto(heard));
    PostCounter counter;

    struct Batch {
        std::vector<std::int32_t> stored;
        Heard expected;
    };
    const std::vector<Batch> batches = {
        {indices(21, 270), {mainThread, 21, 270}},
        {indices(271, 271), {mainThread, 271, 271}},
        {{272, 5, 273}, {mainThread, 5, 273}},  // an overwritten sample widens the range downwards
    };
    for (const Batch& b : batches) {
        storeOnCycleThread(line, b.stored);
        EXPECT_TRUE(heard.empty());  // nothing reaches the main thread before its event loop runs
        runMainThreadEvents();
        runMainThreadEvents();
        EXPECT_EQ(heard, std::vector<Heard>{b.expected});
        EXPECT_EQ(counter.posts, 1) << "one post per batch, not one per sample";
        heard.clear();
        counter.posts = 0;
    }
    // Nothing stored, nothing heard.
    runMainThreadEvents();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(counter.posts, 0);
}

// A memory read-out stores its samples in one go when it ends: 10,000 samples are one notice of the
// whole range, not one per sample.
TEST_F(SampleNoticesTest, AReadOutOfManySamplesIsOneNotice) {
    TDLine line(&record);
    SampleNotices notices;
    std::vector<Heard> heard;
    notices.listen(line, recordInto(heard));
    std::thread readOut([&] {
        line.IxonStartSpLesen();
        for (std::int32_t i = 0; i < 10000; ++i) {
            line.setMesszeit(1000 + i);
            line.SpIxonOnlineAddDatenWert(
                IxonValueRecord{i % 100 * 0.5, foundation::time::kNoValue, foundation::time::kNoValue, 0});
        }
        line.IxonBeendeSpLesen();
    });
    readOut.join();
    runMainThreadEvents();
    runMainThreadEvents();
    EXPECT_EQ(line.getAnzahl(), 10000);
    EXPECT_EQ(heard, (std::vector<Heard>{{mainThread, 1, 10000}}));
}

TEST_F(SampleNoticesTest, WhatIsRemovedBeforeTheNoticeArrivesHearsNothing) {
    SampleNotices notices;
    std::vector<Heard> removed;
    std::vector<Heard> kept;
    std::vector<Heard> ofGoneLine;
    TDLine line(&record);
    auto gone = std::make_unique<TDLine>(&record);
    const auto id = notices.listen(line, recordInto(removed));
    notices.listen(line, recordInto(kept));
    notices.listen(*gone, recordInto(ofGoneLine));

    storeOnCycleThread(line, indices(1, 3));
    storeOnCycleThread(*gone, indices(1, 3));
    notices.unlisten(id);
    gone.reset();
    runMainThreadEvents();
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(ofGoneLine.empty());
    EXPECT_EQ(kept, (std::vector<Heard>{{mainThread, 1, 3}}));

    // A listener that removes another during one notice: the other is not called any more.
    std::vector<Heard> second;
    SampleNotices::ListenerId secondId = 0;
    notices.listen(line, [&](TDLine&, std::int32_t, std::int32_t) { notices.unlisten(secondId); });
    secondId = notices.listen(line, recordInto(second));
    storeOnCycleThread(line, indices(4, 4));
    runMainThreadEvents();
    EXPECT_TRUE(second.empty());
}

TEST_F(SampleNoticesTest, NoticesThatGoTakeTheirQueuedNoticeAlongAndLeaveTheLineStoring) {
    TDLine line(&record);
    std::vector<Heard> heard;
    {
        SampleNotices notices;
        notices.listen(line, recordInto(heard));
        storeOnCycleThread(line, indices(1, 5));
    }
    runMainThreadEvents();
    EXPECT_TRUE(heard.empty());
    storeOnCycleThread(line, indices(6, 7));  // no hook left behind
    EXPECT_EQ(line.getAnzahl(), 7);

    // The last listener of a line leaves: the line stops reporting; a new one hears what follows.
    SampleNotices notices;
    notices.unlisten(notices.listen(line, recordInto(heard)));
    storeOnCycleThread(line, indices(8, 9));
    runMainThreadEvents();
    EXPECT_TRUE(heard.empty());
    notices.listen(line, recordInto(heard));
    storeOnCycleThread(line, indices(10, 11));
    runMainThreadEvents();
    EXPECT_EQ(heard, (std::vector<Heard>{{mainThread, 10, 11}}));

    // Another notices object takes the line over; the first one no longer hears of it.
    std::vector<Heard> other;
    heard.clear();
    SampleNotices takeOver;
    takeOver.listen(line, recordInto(other));
    storeOnCycleThread(line, indices(12, 12));
    runMainThreadEvents();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(other, (std::vector<Heard>{{mainThread, 12, 12}}));
}

}  // namespace
