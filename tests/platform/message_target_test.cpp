#include "platform/message_target.h"

#include "platform/qt_test_app.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

// Targets on a thread with its own Qt event loop. Not among the thread-sanitizer tests: Qt's event
// loop and its cross-thread calls are not built for the sanitizer, which then reports their own
// hand-overs.

namespace platform {
namespace {

using testsupport::coreApp;

constexpr int kMsg = WM_USER + 149;

TEST(MessageTarget, SendToATargetOnAWorkerThreadWaitsForItsHandler) {
    coreApp();
    QThread thread;
    thread.start();
    auto target = std::make_unique<MessageTarget>();
    target->moveToThread(&thread);
    QThread* handlerThread = nullptr;
    target->setHandler(kMsg, [&](WParam w, LParam) -> LResult {
        handlerThread = QThread::currentThread();
        return static_cast<LResult>(w) + 1;
    });

    EXPECT_EQ(target->send(kMsg, 41), 42);
    EXPECT_EQ(handlerThread, &thread);

    // Destroy it on its own thread, then stop the thread.
    MessageTarget* raw = target.release();
    QMetaObject::invokeMethod(
        raw, [raw] { delete raw; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

// The object that queued a call is destroyed before the call's turn comes (a measurement ended while
// its panel update waits, an owner that goes at the program's end): the call is dropped, the calls of
// living owners and the ownerless ones run, in queue order.
TEST(MessageTarget, ACallQueuedByAnObjectThatIsGoneNeverRuns) {
    coreApp();
    MessageTarget target;
    std::vector<const char*> ran;
    std::optional<CallOwner> gone(std::in_place);
    CallOwner living;
    target.postCall(*gone, [&] { ran.push_back("gone, from the main thread"); });
    target.postCall(living, [&] { ran.push_back("living, from the main thread"); });
    std::thread worker([&] {
        target.postCall(*gone, [&] { ran.push_back("gone, from a worker"); });
        target.postCall([&] { ran.push_back("no owner, from a worker"); });
    });
    worker.join();
    gone.reset();
    QCoreApplication::sendPostedEvents(&target);
    EXPECT_EQ(ran, (std::vector<const char*>{"living, from the main thread", "no owner, from a worker"}));
}

}  // namespace
}  // namespace platform
