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
#include <utility>
#include <vector>

namespace measuring::formula {
namespace {

constexpr int kCycles = 25;
constexpr int kDone = platform::WM_USER + 999;

TEST(FormulaErrorWindow, CycleErrorsAreShownOnceWhileTheValueTableLockKeepsWorking) {
    testsupport::coreApp();
    platform::MessageTarget mainWindow;
    int locks = 0;  // main thread only
    int unlocks = 0;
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

    // The windows stand until the test closes them; each notes how many locks were served before it.
    std::vector<QStringList> shown;
    std::vector<int> locksBeforeOpening;
    OneErrorAtATime::Closed closeWindow;
    OneErrorAtATime window([&](const QStringList& lines, OneErrorAtATime::Closed closed) {
        shown.push_back(lines);
        locksBeforeOpening.push_back(locks);
        closeWindow = std::move(closed);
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
    EXPECT_TRUE(window.showing());
    ASSERT_EQ(shown.size(), 1u) << "the other error waits for the first window";
    std::exchange(closeWindow, nullptr)();
    ASSERT_EQ(shown.size(), 2u);
    std::exchange(closeWindow, nullptr)();
    formulaErrorSink().setDisplay({});

    EXPECT_EQ(shown[0], division);
    EXPECT_EQ(shown[1], other);
    EXPECT_EQ(locks, kCycles) << "every lock was served while the first window stood";
    EXPECT_EQ(unlocks, kCycles);
    EXPECT_EQ(locksBeforeOpening, (std::vector<int>{0, kCycles})) << "errors and locks in the order sent";
    EXPECT_FALSE(window.showing());
}

TEST(FormulaErrorWindow, AWindowClosedAfterItsDisplayWasReplacedOpensNothing) {
    OneErrorAtATime::Closed closeWindow;
    int opened = 0;
    {
        OneErrorAtATime window([&](const QStringList&, OneErrorAtATime::Closed closed) {
            ++opened;
            closeWindow = std::move(closed);
        });
        window({"a"});
        window({"b"});
    }
    closeWindow();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace measuring::formula
