#pragma once
// The program's one way of waiting for something to finish (a reply, a socket, a modem, a free turn)
// while the rest of the program keeps running: "process messages until done or timed out".
//
//   - On the main thread (and on a thread that called markEventDrivenThread(), such as the I/O
//     thread) the wait runs a local event loop, so windows keep painting, queued calls keep running
//     and a blocking call from another thread into this thread is served while it waits.
//   - On every other thread (the cycle thread, workers) the wait blocks on a condition variable; it
//     never spins.
//
// Whoever changes the state that a wait's condition reads calls wake() on the wait point afterwards.
// The condition runs on the waiting thread, so it must read that state safely (atomics or a lock it
// takes itself). A deadline on the tick clock needs no wake: a real clock's deadline ends the wait by
// itself and a hand-moved test clock wakes its waits when it moves.
//
// Re-entrancy limits of the local event loop:
//   - Whatever the loop runs may start another wait; that inner wait must end before the outer one
//     can return, even when the outer condition already holds. Code that runs inside a wait (queued
//     calls, timers, windows) must therefore not wait for something that only the outer waiter can
//     finish: such a wait lasts until its own deadline. Locks built on this wait (the exchange gate
//     of the logger connections) refuse a second entry from the same thread instead of waiting.
//   - A wait started inside a handler of the very object it waits for sees that object's further
//     events re-entrantly; handlers that wait must expect to be entered again.
//   - Without a QCoreApplication every thread blocks (Qt event loops need the application object).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/tick_clock.h"

class QObject;

namespace platform {

class WaitPoint {
public:
    WaitPoint() = default;
    WaitPoint(const WaitPoint&) = delete;
    WaitPoint& operator=(const WaitPoint&) = delete;

    // Wakes every wait parked on this point so that it tests its condition again. Any thread.
    void wake();

private:
    friend class WaitRun;
    std::mutex lock_;
    std::condition_variable changed_;
    std::uint64_t generation_ = 0;
    std::vector<QObject*> loops_;  // wakers of the local event loops of waits parked here
};

// When a wait gives up: never, at a tick timer's expiry, or after a span of real time (pauses that
// are given in milliseconds).
class Deadline {
public:
    static Deadline never() { return Deadline(); }
    static Deadline after(std::chrono::milliseconds span);
    // The timer must live as long as the wait; a restart of the timer moves the deadline.
    static Deadline at(const TickTimer& timer);

    bool passed() const;
    // The steady-clock moment of the deadline, if one is known now.
    std::optional<TickClock::Moment> moment() const;
    // The tick clock whose moves must wake the wait, if any.
    const TickClock* clock() const { return timer_ ? &timer_->clock() : nullptr; }

private:
    Deadline() = default;
    const TickTimer* timer_ = nullptr;
    std::optional<TickClock::Moment> realMoment_;
};

// Waits until done() holds or the deadline has passed; true when done() held.
bool waitFor(WaitPoint& point, const std::function<bool()>& done, const Deadline& deadline);

// Waits until the deadline has passed (a pause of n ticks or milliseconds), keeping events flowing.
void waitUntil(const Deadline& deadline);
void waitTicks(std::int64_t ticks);

// Marks the calling thread as one that owns event-driven objects: its waits run a local event loop,
// as on the main thread, because what they wait for arrives through its own events.
void markEventDrivenThread();

// Whether a wait on the calling thread runs a local event loop.
bool waitsInEventLoop();

}  // namespace platform
