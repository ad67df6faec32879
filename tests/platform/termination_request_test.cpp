#include "platform/termination_request.h"

#include "platform/qt_test_app.h"

#include <csignal>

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

}  // namespace
}  // namespace platform
