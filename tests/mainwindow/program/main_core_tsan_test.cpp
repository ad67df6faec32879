// The main window's messages posted from other threads (the cycle thread, the clock watcher, the web
// server's threads): run also under the thread sanitizer.

#include "mainwindow/main_core_support.h"

#include "foundation/services.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <thread>

namespace mainwindow_test {
namespace {

namespace msg = foundation::main_messages;

using MainCore = ProgramTest;

TEST_F(MainCore, MessagesPostedFromAWorkerRunOnTheMainThreadInOrder) {
    start();
    // Drops the calls recorded during start, so the order checked below begins with the first
    // posted message.
    host.calls.clear();
    std::thread worker([] {
        for (int message : {msg::kUserPanel, msg::kFileError, msg::kCantClose, msg::kUpdateMenuItems})
            EXPECT_TRUE(platform::postMessage(platform::mainMessageTarget(), message));
    });
    // Joining before pumping means all four messages are already queued when the main thread
    // handles them, and the worker's posting order alone decides the sequence.
    worker.join();
    pump();
    std::vector<QString> order;
    for (const HostCall& c : host.calls) {
        EXPECT_EQ(c.thread, QThread::currentThread()) << c.what.toStdString();
        if (c.what != "caption")
            order.push_back(c.what);
    }
    // Stops the test here when fewer than four calls came, since begin() + 4 would otherwise run
    // past the end.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<QString>(order.begin(), order.begin() + 4),
              (std::vector<QString>{"userPanel", "warning", "warning", "menu"}));
    // kFileError and kCantClose both reach the host as "warning", so index 0 is the file error and
    // index 1 the refused close.
    const std::vector<HostCall> warnings = host.only("warning");
    EXPECT_TRUE(warnings[0].text.contains(foundation::text::GetText(1862, "StResCantCreateFile").left(3)));
    EXPECT_FALSE(warnings[0].text.contains("%1"));
    EXPECT_EQ(warnings[1].text, foundation::text::GetText(1357, "StResCantClose"));
    EXPECT_FALSE(warnings[1].flag);
}

}  // namespace
}  // namespace mainwindow_test
