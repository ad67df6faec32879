#include "platform/termination_request.h"

#include "platform/qt_test_app.h"

#include <csignal>
#include <memory>

#include <gtest/gtest.h>

namespace platform {
namespace {

// While the watcher exists a SIGTERM is a signal on the main loop, not the process's end; each
// request arrives once, also two in a row.
TEST(TerminationRequest, SigtermBecomesASignalOnTheMainLoop) {
    testsupport::coreApp();
    TerminationRequest watcher;
    ASSERT_TRUE(watcher.active());
    int requests = 0;
    QObject::connect(&watcher, &TerminationRequest::requested, [&requests] { ++requests; });
    for (int expected : {1, 2}) {
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return requests >= expected; }));
        EXPECT_EQ(requests, expected);
    }
    // A second watcher beside the first one takes nothing over.
    TerminationRequest second;
    EXPECT_FALSE(second.active());
}

// The program's watcher is the process's: parts that start listening later find it, and learn that
// a request came before they listened. Without one, a part makes its own.
TEST(TerminationRequest, LateListenersFindTheProcesssWatcherAndAnEarlierRequest) {
    testsupport::coreApp();
    std::unique_ptr<TerminationRequest> own;
    {
        TerminationRequest program;
        ASSERT_TRUE(program.active());
        EXPECT_EQ(TerminationRequest::current(), &program);
        EXPECT_FALSE(program.received());
        int requests = 0;
        QObject::connect(&program, &TerminationRequest::requested, [&requests] { ++requests; });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return requests == 1; }));
        TerminationRequest& late = TerminationRequest::currentOr(own);
        EXPECT_EQ(&late, &program);
        EXPECT_EQ(own, nullptr);
        EXPECT_TRUE(late.received());
    }
    EXPECT_EQ(TerminationRequest::current(), nullptr);
    TerminationRequest& alone = TerminationRequest::currentOr(own);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(&alone, own.get());
    EXPECT_TRUE(alone.active());
    EXPECT_FALSE(alone.received());
}

}  // namespace
}  // namespace platform
