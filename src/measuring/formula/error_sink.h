#pragma once
// The program's formula error sink: the lines of an error window are queued to the main thread and
// shown there, so a compile or run-time error on the cycle thread neither opens a window there nor
// waits for one. Until a window takes the lines (setDisplay), they are written to the log window.

#include "measuring/formula/context.h"
#include "platform/message_target.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class QCoreApplication;

namespace measuring::formula {

class QueuedErrorSink final : public FormulaErrorSink {
public:
    using Display = std::function<void(const QStringList& lines)>;

    // Any thread; never blocks.
    void show(const QStringList& lines) override;
    // Main thread: who shows the lines from now on (empty: the log window).
    void setDisplay(Display display);
    // Main thread: while switched off, the errors the main thread raises go to the log window in
    // place of an error window (the cycle thread's still reach the display). Counted, so that
    // switching off nests.
    void setWindowsOff(bool off);

private:
    void display(const QStringList& lines);
    // Main thread: shows the waiting lines in the order they came.
    void showWaiting();
    // The object on the main thread that the queued calls go to.
    platform::MessageTarget& mainThreadTarget(QCoreApplication& app);
    std::once_flag targetMade_;
    platform::MessageTarget* target_ = nullptr;
    std::mutex lock_;
    Display display_;
    std::atomic<int> windowsOff_{0};
    // Lines on their way to the main thread: they pass under lock_, not inside the queued call, so
    // the hand-over between the threads is this lock's.
    std::deque<QStringList> waiting_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

// The program's one sink.
QueuedErrorSink& formulaErrorSink();

// Switches the program sink's error windows off while it lives (main thread).
class FormulaErrorWindowsOff {
public:
    FormulaErrorWindowsOff() { formulaErrorSink().setWindowsOff(true); }
    ~FormulaErrorWindowsOff() { formulaErrorSink().setWindowsOff(false); }
    FormulaErrorWindowsOff(const FormulaErrorWindowsOff&) = delete;
    FormulaErrorWindowsOff& operator=(const FormulaErrorWindowsOff&) = delete;
};

}  // namespace measuring::formula
