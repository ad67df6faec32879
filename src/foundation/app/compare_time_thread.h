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
//
// The watcher is a QObject of the thread that creates it (the main window's) with a thread of its
// own for the watching; freeing it waits for that thread to end.

#include "platform/message_target.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace foundation::app {

class TCompareTimeThread : public QObject {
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

    // Starts the watching thread; later calls do nothing.
    void Resume();
    // Asks the watcher to end and wakes it from its wait. Any thread.
    void Terminate();
    bool Terminated() const;
    // Waits until the watching thread has ended (at once when it never started). Not on that thread.
    void WaitFor();

    // Terminate then also frees the watcher (deleteLater in its owner's thread).
    void setFreeOnTerminate(bool free) { freeOnTerminate_ = free; }

protected:
    // The watching loop; runs on the watcher's thread.
    virtual void Execute();

private:
    const Clock clock_;
    std::atomic<platform::TargetHandle> target_{0};
    mutable std::mutex lock_;
    // The wake-up event: waited on with the time-out; only termination signals it.
    std::condition_variable wake_;
    bool terminated_ = false;
    std::atomic<bool> freeOnTerminate_{false};
    std::thread thread_;
};

}  // namespace foundation::app
