#include "platform/message_target.h"

#include "platform/qt_test_app.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace platform
