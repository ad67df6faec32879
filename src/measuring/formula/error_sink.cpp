/*
 * Carries formula error lines from the raising thread to the main thread. show puts a copy into
 * waiting_ and posts a call; showWaiting then takes the entries out and passes them to display,
 * which uses the handler that was set or else the log. Without an application object the lines are
 * displayed at once on the calling thread.
 */
#include "measuring/formula/error_sink.h"

#include "foundation/util/log_device.h"
#include "platform/message_target.h"

#include <QCoreApplication>
#include <QThread>

namespace measuring::formula {

QueuedErrorSink& formulaErrorSink() {
    static QueuedErrorSink sink;
    return sink;
}

void QueuedErrorSink::show(const QStringList& lines) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        display(lines);
        return;
    }
    if (windowsOff_.load() > 0 && QThread::currentThread() == app->thread()) {
        for (const QString& line : lines) {
            foundation::util::LogDevice().WriteLn(line);
        }
        return;
    }
    {
        // Own copies of the texts: nothing the raising thread still holds is shared.
        QStringList copy;
        // Appending the line itself would share its buffer by reference count; building from
        // pointer and length copies the characters.
        for (const QString& line : lines) {
            copy.append(QString(line.constData(), line.size()));
        }
        std::lock_guard guard(lock_);
        waiting_.push_back(std::move(copy));
    }
    mainThreadTarget(*app).postCall(queuedCalls_, [this] { showWaiting(); });
}

platform::MessageTarget& QueuedErrorSink::mainThreadTarget(QCoreApplication& app) {
    std::call_once(targetMade_, [&] {
        // Never freed: the sink lives until the very end, after the application and the targets'
        // registry are gone.
        target_ = new platform::MessageTarget;
        target_->moveToThread(app.thread());
    });
    return *target_;
}

void QueuedErrorSink::showWaiting() {
    // One call empties the whole queue, so a later posted call may find nothing. The lock is
    // released before display, which takes the same non-recursive mutex.
    for (;;) {
        QStringList lines;
        {
            std::lock_guard guard(lock_);
            if (waiting_.empty()) {
                return;
            }
            lines = std::move(waiting_.front());
            waiting_.pop_front();
        }
        display(lines);
    }
}

void QueuedErrorSink::setDisplay(Display display) {
    std::lock_guard guard(lock_);
    display_ = std::move(display);
}

void QueuedErrorSink::setWindowsOff(bool off) {
    windowsOff_ += off ? 1 : -1;
}

void QueuedErrorSink::display(const QStringList& lines) {
    Display d;
    {
        std::lock_guard guard(lock_);
        // The handler runs from a copy outside the lock, so it may raise another error or replace
        // the display without deadlock.
        d = display_;
    }
    if (d) {
        d(lines);
        return;
    }
    for (const QString& line : lines) {
        foundation::util::LogDevice().WriteLn(line);
    }
}

}  // namespace measuring::formula
