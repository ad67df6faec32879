#pragma once
// The program's pool of shared repeating timers, handed out by the notification hub: edits (2000 ms),
// unacknowledged-event windows (1000 ms), display panels and the main window (500 ms) register a
// callback with an interval and get a handle back; removing the handle ends that timer.
//
// The pool belongs to the main thread; callbacks run there. A callback may add or remove timers,
// its own included. A tick that comes late is not repeated: the next one is due one interval after
// the late one ran.
//
// Handles are 1..32767 (callers keep them in 16 bits, -1 meaning "none"); a removed handle is given
// out again only after every other number was used.
//
// Tests replace the clock and call fireDue() themselves, so "red for 2 s" needs no 2 s of waiting.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>

namespace foundation::app {

// Milliseconds on the program's steady clock (counted from its first use): the clock of the pool and
// of the windows that pace themselves, unless a test replaces theirs.
std::int64_t steadyMilliseconds();

class TimerPool : public QObject {
    Q_OBJECT
public:
    // handle, interval in ms, ms since the timer was added.
    using Callback = std::function<void(int handle, int intervalMs, std::int64_t elapsedMs)>;
    // Milliseconds on a steady clock.
    using Clock = std::function<std::int64_t()>;

    explicit TimerPool(QObject* parent = nullptr);

    // -1 when the interval is not positive, the callback is empty or all handles are in use.
    int add(int intervalMs, Callback callback, const void* owner = nullptr);
    void remove(int handle);
    // Removes every timer of that owner (a window that closes).
    void removeOwner(const void* owner);
    bool contains(int handle) const { return timers_.count(handle) != 0; }
    int count() const { return static_cast<int>(timers_.size()); }

    // An empty clock restores the steady clock. With a replaced clock the pool does not schedule
    // itself: the test calls fireDue().
    void setClock(Clock clock);
    // Runs every timer whose time has come.
    void fireDue();

private:
    struct Entry {
        int interval;
        Callback callback;
        const void* owner;
        std::int64_t started;
        std::int64_t due;
    };
    std::int64_t now() const;
    void reschedule();

    Clock clock_;
    std::map<int, Entry> timers_;
    int lastHandle_ = 0;
    QTimer wake_;
};

}  // namespace foundation::app
