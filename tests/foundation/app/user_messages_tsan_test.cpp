// The program's message channel: messages from another thread reach the receiver on the main thread,
// every one and in order; a scoped receiver puts the previous one back.

#include "foundation/app/user_messages.h"

#include "platform/qt_test_app.h"

#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace foundation::app {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

struct Received {
    std::mutex lock;
    std::vector<UserMessage> messages;
    bool allOnMain = true;

    void add(const UserMessage& message) {
        std::lock_guard guard(lock);
        messages.push_back(message);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            allOnMain = false;
    }
    std::size_t size() {
        std::lock_guard guard(lock);
        return messages.size();
    }
};

TEST(UserMessages, MessagesOfAnotherThreadReachTheReceiverOnTheMainThreadInOrder) {
    coreApp();
    Received received;
    const ScopedMessageReceiver receiver([&](const UserMessage& message) { received.add(message); });

    // One worker stands for the cycle thread. (Two posting threads would only show the sanitizer's
    // blindness to Qt's own event-queue lock.)
    constexpr int kCount = 100;
    std::thread cycle([] {
        for (int i = 0; i < kCount; ++i)
            reportMessage(i % 2 ? MessageKind::Error : MessageKind::Warning, QStringLiteral("cycle %1").arg(i));
    });
    showError(QStringLiteral("main"));  // the main thread's own message is shown at once
    EXPECT_GE(received.size(), 1u);
    cycle.join();

    ASSERT_TRUE(pumpUntil([&] { return received.size() == 1 + kCount; }));
    std::lock_guard guard(received.lock);
    EXPECT_TRUE(received.allOnMain);
    EXPECT_EQ(received.messages.front().text, QStringLiteral("main"));
    int next = 0;
    for (const UserMessage& m : received.messages) {
        if (m.text == QStringLiteral("main"))
            continue;
        EXPECT_EQ(m.text, QStringLiteral("cycle %1").arg(next));
        EXPECT_EQ(m.kind, next % 2 ? MessageKind::Error : MessageKind::Warning);
        ++next;
    }
    EXPECT_EQ(next, kCount);
}

TEST(UserMessages, AScopedReceiverPutsThePreviousOneBack) {
    coreApp();
    QStringList outer;
    QStringList inner;
    const ScopedMessageReceiver first([&](const UserMessage& m) { outer << m.text; });
    {
        const ScopedMessageReceiver second([&](const UserMessage& m) { inner << m.text; });
        logMessage(QStringLiteral("a"));
    }
    logMessage(QStringLiteral("b"));
    EXPECT_EQ(inner, QStringList{QStringLiteral("a")});
    EXPECT_EQ(outer, QStringList{QStringLiteral("b")});
    EXPECT_TRUE(hasMessageReceiver());
}

}  // namespace
}  // namespace foundation::app
