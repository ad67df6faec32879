// The program's message channel: messages from other threads reach the receiver on the main thread,
// every one and in each thread's order; a scoped receiver puts the previous one back.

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

TEST(UserMessages, MessagesOfOtherThreadsReachTheReceiverOnTheMainThreadInEachThreadsOrder) {
    coreApp();
    Received received;
    const ScopedMessageReceiver receiver([&](const UserMessage& message) { received.add(message); });

    constexpr int kPerThread = 50;
    const auto report = [](const QString& thread, MessageKind kind) {
        for (int i = 0; i < kPerThread; ++i)
            reportMessage(kind, QStringLiteral("%1 %2").arg(thread).arg(i));
    };
    std::thread cycle(report, QStringLiteral("cycle"), MessageKind::Warning);
    std::thread io(report, QStringLiteral("io"), MessageKind::Error);
    showError(QStringLiteral("main"));  // the main thread's own message is shown at once
    EXPECT_EQ(received.size(), 1u);
    cycle.join();
    io.join();

    ASSERT_TRUE(pumpUntil([&] { return received.size() == 1 + 2 * kPerThread; }));
    std::lock_guard guard(received.lock);
    EXPECT_TRUE(received.allOnMain);
    int nextCycle = 0;
    int nextIo = 0;
    for (const UserMessage& m : received.messages) {
        if (m.text.startsWith(QStringLiteral("cycle "))) {
            EXPECT_EQ(m.kind, MessageKind::Warning);
            EXPECT_EQ(m.text, QStringLiteral("cycle %1").arg(nextCycle++));
        } else if (m.text.startsWith(QStringLiteral("io "))) {
            EXPECT_EQ(m.kind, MessageKind::Error);
            EXPECT_EQ(m.text, QStringLiteral("io %1").arg(nextIo++));
        }
    }
    EXPECT_EQ(nextCycle, kPerThread);
    EXPECT_EQ(nextIo, kPerThread);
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
