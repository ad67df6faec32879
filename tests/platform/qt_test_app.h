#pragma once
// Test helpers for code that needs a Qt application object and its event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// One application object for the whole test program, created on first use on the main thread.
inline QCoreApplication& coreApp() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vrg_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // lives until the program ends
    }
    return *QCoreApplication::instance();
}

// Runs the main thread's events until done() holds. The limit only keeps a broken test from hanging;
// it is far above what any passing run needs.
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 20000) {
    coreApp();
    QDeadlineTimer limit(limitMs);
    QTimer wake;  // wakes the loop when done() turns true on another thread without an event
    wake.start(5);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Polls done() on the calling thread, without running events, until it holds: for a condition that
// other threads make true. The limit is a safety net for a broken test, far above any passing run.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
