// The copy's code 30 goes from the report's own thread: while it is being delivered the main thread
// is free to serve the first copy's answer (the request to raise the window), as the running copy
// needs. Run under the thread sanitizer.

#include "mainwindow/valuelist/showing_report.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace mainwindow::valuelist {
namespace {

TEST(ValueListShowingReport, SendsFromItsOwnThreadWhileTheMainThreadServesTheAnswer) {
    testsupport::coreApp();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id sendingThread;
    int sends = 0;
    // The first copy's answer: a request the main thread has to serve before the message is through.
    // A sender on the main thread would never see it served. (A plain flag under a mutex rather than a
    // queued call: the sanitizer cannot see Qt's own reference counts of a queued call.)
    std::mutex requestLock;
    bool requested = false;
    int raiseRequests = 0;
    std::promise<void> served;
    std::future<void> answer = served.get_future();
    QString sentTo;
    ValueListShowingReport report([&](const ValueListExchange& exchange, const QString& sender) {
        ++sends;
        sendingThread = std::this_thread::get_id();
        sentTo = exchange.senderChannel + QLatin1Char('<') + sender;
        {
            std::lock_guard guard(requestLock);
            requested = true;
        }
        return answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    });
    ValueListExchange exchange;
    exchange.senderChannel = QStringLiteral("first");

    report.start(exchange, QStringLiteral("copy"));
    report.start(exchange, QStringLiteral("again"));  // only the first start sends
    ASSERT_TRUE(testsupport::pumpUntil([&] {
        std::lock_guard guard(requestLock);
        if (requested && raiseRequests == 0) {
            ++raiseRequests;
            served.set_value();
        }
        return report.finished();
    }));
    report.wait();

    EXPECT_TRUE(report.delivered());
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(raiseRequests, 1);
    EXPECT_EQ(sentTo, QStringLiteral("first<copy"));
    EXPECT_NE(sendingThread, mainThread);
}

TEST(ValueListShowingReport, ASendThatFailsOrThrowsIsReportedUndeliveredAndNeverStartedReportsNothing) {
    testsupport::coreApp();
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "fails");
        ValueListShowingReport report([throws](const ValueListExchange&, const QString&) -> bool {
            if (throws)
                throw std::runtime_error("no channel");
            return false;
        });
        report.start(ValueListExchange{}, QString());
        report.wait();
        EXPECT_TRUE(report.finished());
        EXPECT_FALSE(report.delivered());
    }
    // A window that closes before it showed never starts the report; it goes without waiting.
    ValueListShowingReport idle([](const ValueListExchange&, const QString&) { return true; });
    idle.wait();
    EXPECT_FALSE(idle.finished());
}

}  // namespace
}  // namespace mainwindow::valuelist
