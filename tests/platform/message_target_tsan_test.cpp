/*
 * Checks how MessageTarget passes messages between threads: a post is queued for the target's
 * thread, a send runs the handler there and brings back its result. The targets live on the main
 * thread, and workers reach them by handle. A worker inside sendMessage depends on the main thread
 * taking events, so those tests pump until the worker has its result and join only then.
 */
#include "platform/message_target.h"

#include "platform/qt_test_app.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

constexpr int kMsg = WM_USER + 125;

// Records which values arrived, on which thread, in which order.
struct Recorder {
    // Guards both vectors, which grow together: entry i of values and entry i of threads belong to
    // the same message.
    std::mutex lock;
    std::vector<WParam> values;
    std::vector<QThread*> threads;

    // The returned handler points to this Recorder, so no message may reach it after the Recorder
    // is gone.
    MessageTarget::Handler handler(LResult result = 0) {
        return [this, result](WParam w, LParam) {
            std::lock_guard guard(lock);
            values.push_back(w);
            threads.push_back(QThread::currentThread());
            return result;
        };
    }
    std::size_t count() {
        std::lock_guard guard(lock);
        return values.size();
    }
};

TEST(MessageTarget, PostedMessagesRunLaterOnTheTargetThreadInPostingOrder) {
    coreApp();
    MessageTarget target;
    Recorder rec;
    target.setHandler(kMsg, rec.handler());

    target.post(kMsg, 0);  // from the target's own thread: still queued, not run at once
    EXPECT_EQ(rec.count(), 0u);
    std::thread worker([&] {
        for (WParam i = 1; i <= 200; ++i)
            EXPECT_TRUE(postMessage(target.handle(), kMsg, i));
    });
    // Joining before pumping works here because a post does not wait for the handler. Afterwards
    // all 201 messages are queued and none has run.
    worker.join();
    EXPECT_EQ(rec.count(), 0u) << "posted messages ran before the target's thread took its events";

    ASSERT_TRUE(pumpUntil([&] { return rec.count() == 201; }));
    // The 0 was posted before the worker started, so each value must equal its index.
    for (WParam i = 0; i <= 200; ++i) {
        EXPECT_EQ(rec.values[i], i);
        EXPECT_EQ(rec.threads[i], QThread::currentThread());
    }
}

TEST(MessageTarget, SendFromAnotherThreadRunsOnTheTargetThreadAndReturnsTheResult) {
    coreApp();
    MessageTarget target;
    QThread* handlerThread = nullptr;
    target.setHandler(kMsg, [&](WParam w, LParam l) -> LResult {
        handlerThread = QThread::currentThread();
        // The weights keep the parameters apart: 4 and 2 give 402, swapped they would give 204.
        return static_cast<LResult>(w) * 100 + l;
    });

    std::atomic<LResult> result{-1};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = sendMessage(target.handle(), kMsg, 4, 2);
        finished = true;
    });
    // A join at this point would hang, as the worker waits for a handler that only this thread can
    // run.
    ASSERT_TRUE(pumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(result, 402);
    EXPECT_EQ(handlerThread, QThread::currentThread());
}

TEST(MessageTarget, SendOnTheTargetThreadRunsAtOnce) {
    coreApp();
    MessageTarget target;
    Recorder rec;
    target.setHandler(kMsg, rec.handler(7));
    target.post(kMsg, 1);  // queued earlier, but a send on the own thread does not wait for it

    EXPECT_EQ(target.send(kMsg, 2), 7);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.values[0], 2u);
    // The overtaken message is still in the queue and must arrive as the second one.
    ASSERT_TRUE(pumpUntil([&] { return rec.count() == 2; }));
}

TEST(MessageTarget, MessagesWithoutHandlerOrTargetAreDropped) {
    coreApp();
    TargetHandle gone = 0;
    {
        MessageTarget target;
        gone = target.handle();
        EXPECT_TRUE(targetExists(gone));
        EXPECT_EQ(target.send(kMsg + 1, 5), 0) << "no handler for that number";
        target.setHandler(kMsg, [](WParam, LParam) -> LResult { return 9; });
        EXPECT_EQ(target.send(kMsg), 9);
        target.setHandler(kMsg, {});
        EXPECT_EQ(target.send(kMsg), 0) << "an empty handler removes it";
    }
    // The handle outlives its target as a plain number; using it now reports failure or 0.
    EXPECT_FALSE(targetExists(gone));
    EXPECT_FALSE(postMessage(gone, kMsg));
    EXPECT_EQ(sendMessage(gone, kMsg), 0);
    MessageTarget next;
    // The new target may get the same address as the old one, so a handle taken from the address
    // could repeat.
    EXPECT_NE(next.handle(), gone) << "handles are never reused";
}

// A message that is thrown away before it runs (as when its target is destroyed with messages still
// queued) must release the thread that waits for it.
class DroppingFilter : public QObject {
public:
    // Drops every event of the target; it gets no other events in this test.
    bool eventFilter(QObject*, QEvent*) override { return true; }
};

TEST(MessageTarget, AWaitingSenderIsReleasedWhenItsMessageIsDropped) {
    coreApp();
    MessageTarget target;
    bool ran = false;
    target.setHandler(kMsg, [&](WParam, LParam) -> LResult {
        ran = true;
        return 5;
    });
    // The filter swallows the event before the target sees it, so the sender's release cannot
    // depend on the handler or on the target's event handling.
    DroppingFilter filter;
    target.installEventFilter(&filter);

    // -1 differs from both possible ends: 0 for a dropped message and 5 for a handler that ran.
    std::atomic<LResult> result{-1};
    std::thread worker([&] { result = sendMessage(target.handle(), kMsg); });
    ASSERT_TRUE(pumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ran);
}

TEST(MessageTarget, AThrowingHandlerGivesZeroAndTheLoopGoesOn) {
    coreApp();
    MessageTarget target;
    target.setHandler(kMsg, [](WParam, LParam) -> LResult { throw std::runtime_error("broken"); });
    // This send runs on the calling thread, so an exception that got out of it would land in the
    // test body.
    EXPECT_EQ(target.send(kMsg), 0);
}

TEST(MessageTarget, MainTargetIsClearedWhenItGoes) {
    coreApp();
    {
        MessageTarget main;
        setMainMessageTarget(main.handle());
        EXPECT_EQ(mainMessageTarget(), main.handle());
    }
    // Nothing resets the main target by hand; its destruction alone must bring the value back to
    // 0.
    EXPECT_EQ(mainMessageTarget(), 0u);
}

}  // namespace
}  // namespace platform
