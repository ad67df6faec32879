#pragma once
// The clock-jump watcher: while a measurement runs, a thread of its own reads the clock every 250 ms
// and tells the main window when it has jumped by more than one second, forward or back (someone set
// the clock, or the time service corrected it). The main window then re-aligns its cycle controller
// and sends the new time to the loggers.
//
// The watcher only posts the clock-jumped message (WM_USER + 248, both parameters 0) to its target;
// it touches nothing else. Its clock can be replaced, so that a test moves the time by hand.
//
//     auto* watcher = new TCompareTimeThread();     // suspended
//     watcher->setFreeOnTerminate(true);
//     watcher->CallerHandle(mainTarget.handle());
//     watcher->Resume();
//     ...
//     watcher->Terminate();                          // ends within one wait; frees itself

#include "platform/message_target.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace foundation::app {

class TCompareTimeThread : public QThread {
    Q_OBJECT
public:
    // Current time in whole seconds of the system time scale.
    using Clock = std::function<std::int32_t()>;

    static constexpr int kWaitMilliseconds = 250;
    // A difference between two readings above this many seconds is a jump.
    static constexpr std::int32_t kJumpSeconds = 1;

    // Created suspended. Without a clock the watcher reads the time service's current time (GMD).
    explicit TCompareTimeThread(Clock clock = {});
    // Terminates the watcher and waits for its end.
    ~TCompareTimeThread() override;

    // The window that gets the message; 0 (the start) posts nothing. Any thread.
    void CallerHandle(platform::TargetHandle window) { target_ = window; }
    platform::TargetHandle callerHandle() const { return target_; }

    void Resume() { start(); }
    // Asks the watcher to end and wakes it from its wait. Any thread.
    void Terminate();
    bool Terminated() const;

    // Frees the watcher (deleteLater in its owner's thread) once it has ended.
    void setFreeOnTerminate(bool free);

protected:
    void run() override { Execute(); }
    virtual void Execute();

private:
    const Clock clock_;
    std::atomic<platform::TargetHandle> target_{0};
    mutable std::mutex lock_;
    // The wake-up event: waited on with the time-out; only termination signals it.
    std::condition_variable wake_;
    bool terminated_ = false;
    QMetaObject::Connection freeOnTerminate_;
};

}  // namespace foundation::app
