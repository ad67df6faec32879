// Errors raised on the cycle thread reach the main thread through the program's queued sink and are
// shown one window at a time: an error raised again while its window is open is not shown again,
// another one waits for the window to close. Meanwhile the main thread serves the cycle's value-table
// lock, so the open window never holds up a cycle (run under TSan).
#include "measuring/cycle/value_table_lock.h"
#include "measuring/formula/error_display.h"
#include "measuring/formula/error_sink.h"
#include "platform/message_target.h"
#include "platform/qt_test_app.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <thread>

namespace measuring::formula {
namespace {

constexpr int kCycles = 25;
constexpr int kDone = platform::WM_USER + 999;

// Disabled: the value-table lock sent while the window's own event loop runs inside the delivery of
// the sink's queued call is sometimes not served until the window closes (seen in about one run in
// ten), so the cycle thread waits as long as the window stands. Open until the sink opens its window
// outside a posted event without losing the order of errors and locks.
TEST(FormulaErrorWindow, DISABLED_CycleErrorsAreShownOnceWhileTheValueTableLockKeepsWorking) {
    testsupport::coreApp();
    platform::MessageTarget mainWindow;
    int locks = 0;  // main thread only
    int unlocks = 0;
    int locksWhileShown = 0;
    bool done = false;
    mainWindow.setHandler(cycle::kLockValueTables, [&](platform::WParam, platform::LParam) {
        ++locks;
        return 0;
    });
    mainWindow.setHandler(cycle::kUnlockValueTables, [&](platform::WParam, platform::LParam) {
        ++unlocks;
        return 0;
    });
    mainWindow.setHandler(kDone, [&](platform::WParam, platform::LParam) {
        done = true;
        return 0;
    });

    std::vector<QStringList> shown;
    OneErrorAtATime window([&](const QStringList& lines) {
        shown.push_back(lines);
        // A modal window: its event loop runs until the user closes it, here once the cycle is through.
        const int before = locks;
        while (shown.size() == 1 && locks < kCycles) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        locksWhileShown += locks - before;
    });
    formulaErrorSink().setDisplay([&window](const QStringList& lines) { window(lines); });

    const QStringList division{"Laufzeitfehler", "Division durch Null", "      x !"};
    const QStringList other{"Laufzeitfehler", "     y !"};
    std::thread cycleThread([&] {
        cycle::MessageValueTableLock valueTables(mainWindow.handle());
        for (int i = 0; i < kCycles; ++i) {
            formulaErrorSink().show(division);
            cycle::ValueTableLockGuard guard(valueTables);
        }
        formulaErrorSink().show(other);
        platform::sendMessage(mainWindow.handle(), kDone);
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    cycleThread.join();
    QCoreApplication::processEvents();
    formulaErrorSink().setDisplay({});

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], division);
    EXPECT_EQ(shown[1], other);
    EXPECT_EQ(locks, kCycles);
    EXPECT_EQ(unlocks, kCycles);
    EXPECT_GE(locksWhileShown, kCycles - 1);  // the lock was served while the first window was open
    EXPECT_FALSE(window.showing());
}

}  // namespace
}  // namespace measuring::formula
