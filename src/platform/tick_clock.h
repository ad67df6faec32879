#pragma once
// The clock of every wait for a logger, a modem or a socket. It counts ticks of 55 ms (18.2 per
// second), the unit in which the protocol's time-outs have always been given, so tick counts keep
// their meaning: a time-out of 37 ticks stays 37 ticks.
//
// The clock is injectable: the program runs on SteadyTickClock; a test installs a ManualTickClock
// with setTickClock() and moves it by hand, so that long time-outs cost no real time.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class WaitPoint;

inline constexpr int kTickMilliseconds = 55;

// Seconds to ticks as the protocol has always converted them: s x 1675 / 92, cut to a whole number
// (1 s -> 18, 2 s -> 36, 5 s -> 91).
constexpr std::int64_t secondsToTicks(std::int64_t seconds) {
    return seconds * 1675 / 92;
}

class TickClock {
public:
    using Moment = std::chrono::steady_clock::time_point;

    virtual ~TickClock();

    // Ticks since the clock started.
    virtual std::int64_t now() const = 0;

    // The steady-clock moment at which now() reaches tick; nothing for a clock that moves only when
    // a test moves it (its waits are woken by the move instead).
    virtual std::optional<Moment> momentOf(std::int64_t tick) const = 0;

    // A wait on this clock registers itself for the time it waits, so that a clock moved by hand
    // wakes it to test its deadline again (event_wait.cpp). Each time it has found its deadline not
    // yet passed it notes the clock reading it took before that test, so that a test can tell when
    // every wait has seen a move (ManualTickClock::advanceAndSettle).
    struct Waiter {
        WaitPoint* point;
        std::int64_t testedAt = std::numeric_limits<std::int64_t>::min();
    };
    void addWaiter(Waiter* waiter) const;
    void removeWaiter(Waiter* waiter) const;
    void noteStillWaiting(Waiter* waiter, std::int64_t tickSeen) const;

protected:
    void wakeWaiters() const;
    // Waits until every registered wait has ended or tested its deadline at tick or later; the
    // number of waits still registered then, or -1 when that did not happen within limit.
    int waitersSettledAt(std::int64_t tick, std::chrono::milliseconds limit) const;

private:
    mutable std::mutex waitersLock_;
    mutable std::condition_variable waitersChanged_;
    mutable std::vector<Waiter*> waiters_;
};

// Real time: ticks of the given length (55 ms in the program) since the clock was made.
class SteadyTickClock final : public TickClock {
public:
    explicit SteadyTickClock(
        std::chrono::nanoseconds tickLength = std::chrono::milliseconds(kTickMilliseconds));

    std::int64_t now() const override;
    std::optional<Moment> momentOf(std::int64_t tick) const override;

private:
    const Moment start_;
    const std::chrono::nanoseconds tickLength_;
};

// A clock that stands still until a test advances it.
class ManualTickClock final : public TickClock {
public:
    std::int64_t now() const override { return ticks_.load(); }
    std::optional<Moment> momentOf(std::int64_t) const override { return std::nullopt; }

    // Moves the clock on and wakes every wait on it. Any thread.
    void advance(std::int64_t ticks = 1);

    // Moves the clock on as advance() does, then waits until every wait on it has seen the move: it
    // has ended, or it has tested its deadline again and goes on waiting. Returns how many waits go
    // on, so that a test can tell that a time-out has not expired yet without sleeping and hoping;
    // -1 when the waits did not settle within limit (a safety net: a wait that does not react to
    // the clock). Not from a thread that itself waits on this clock.
    int advanceAndSettle(std::int64_t ticks, std::chrono::milliseconds limit = std::chrono::seconds(60));
    // How many waits wait on this clock now.
    int waitCount() const { return waitersSettledAt(std::numeric_limits<std::int64_t>::min(), {}); }

private:
    std::atomic<std::int64_t> ticks_{0};
};

// The program's clock: a SteadyTickClock of 55 ms ticks unless a test installed another one.
TickClock& tickClock();
// Installs clock as the program's clock; nullptr goes back to the real one. Only while nothing waits
// on the clock (tests set it up before they start and reset it when they end).
void setTickClock(TickClock* clock);

// A time-out of n ticks as the protocol's timers have always run: it has expired once the clock has
// gone beyond the start tick plus n, so it lasts between n and n+1 ticks.
class TickTimer {
public:
    TickTimer(const TickClock& clock, std::int64_t ticks) : clock_(&clock) { restart(ticks); }
    explicit TickTimer(std::int64_t ticks) : TickTimer(tickClock(), ticks) {}

    // Starts the time-out again from now (a wait that is extended with every received byte). Any
    // thread; a wait on the timer sees the new expiry.
    void restart(std::int64_t ticks) { expiry_.store(clock_->now() + ticks); }

    bool expired() const { return clock_->now() > expiry_.load(); }
    std::int64_t expiryTick() const { return expiry_.load(); }
    const TickClock& clock() const { return *clock_; }

private:
    const TickClock* clock_;
    std::atomic<std::int64_t> expiry_{0};
};

}  // namespace platform
