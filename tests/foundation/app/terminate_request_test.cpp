// A SIGTERM to this process reaches the watcher's owner on its thread; without a watcher the signal
// is no longer caught.

#include "foundation/app/terminate_request.h"

#include "platform/qt_test_app.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminateRequest, EachSigtermReachesTheWatcherOnItsThread) {
    testsupport::coreApp();
    int requests = 0;
    {
        foundation::app::TerminateRequestWatcher watcher([&requests] { ++requests; });
        for (int expected = 1; expected <= 2; ++expected) {
            ASSERT_EQ(::raise(SIGTERM), 0);
            EXPECT_TRUE(testsupport::pumpUntil([&] { return requests == expected; }));
        }
    }
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    EXPECT_EQ(requests, 2);
}

}  // namespace
