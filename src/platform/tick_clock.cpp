/*
 * Counts time in ticks and keeps the list of waits on a clock. A wait adds itself, notes the ticks
 * at which its deadline was still ahead and removes itself; each step signals waitersChanged_, on
 * which waitersSettledAt sleeps. A clock moved by hand changes its count before it wakes the
 * waits, so that they test against the new reading.
 */
#include "platform/tick_clock.h"

#include <algorithm>

#include "platform/event_wait.h"

namespace platform {

TickClock::~TickClock() = default;

void TickClock::addWaiter(Waiter* waiter) const {
    {
        std::lock_guard lock(waitersLock_);
        waiters_.push_back(waiter);
    }
    waitersChanged_.notify_all();
}

void TickClock::removeWaiter(Waiter* waiter) const {
    {
        std::lock_guard lock(waitersLock_);
        auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
        if (it != waiters_.end())
            waiters_.erase(it);
    }
    waitersChanged_.notify_all();
}

void TickClock::noteStillWaiting(Waiter* waiter, std::int64_t tickSeen) const {
    {
        std::lock_guard lock(waitersLock_);
        waiter->testedAt = tickSeen;
    }
    waitersChanged_.notify_all();
}

void TickClock::wakeWaiters() const {
    // The lock is held during the wake-ups so that no waiter leaves the list midway; wake() must
    // therefore not call back into the methods that take this lock.
    std::lock_guard lock(waitersLock_);
    for (Waiter* waiter : waiters_)
        waiter->point->wake();
}

int TickClock::waitersSettledAt(std::int64_t tick, std::chrono::milliseconds limit) const {
    std::unique_lock lock(waitersLock_);
    const bool settled = waitersChanged_.wait_for(lock, limit, [&] {
        return std::all_of(waiters_.begin(), waiters_.end(),
                           [&](const Waiter* w) { return w->testedAt >= tick; });
    });
    return settled ? int(waiters_.size()) : -1;
}

SteadyTickClock::SteadyTickClock(std::chrono::nanoseconds tickLength)
    : start_(std::chrono::steady_clock::now()), tickLength_(tickLength) {}

std::int64_t SteadyTickClock::now() const {
    // The division cuts to whole ticks: 120 ms after the start, 55 ms ticks give 2.
    return (std::chrono::steady_clock::now() - start_) / tickLength_;
}

std::optional<TickClock::Moment> SteadyTickClock::momentOf(std::int64_t tick) const {
    return start_ + std::chrono::duration_cast<Moment::duration>(tickLength_ * tick);
}

void ManualTickClock::advance(std::int64_t ticks) {
    ticks_.fetch_add(ticks);
    wakeWaiters();
}

int ManualTickClock::advanceAndSettle(std::int64_t ticks, std::chrono::milliseconds limit) {
    // Moving from 10 by 5 asks for notes of 15 or more, so a test made at 10 before the move does
    // not count as settled.
    const std::int64_t target = ticks_.fetch_add(ticks) + ticks;
    wakeWaiters();
    return waitersSettledAt(target, limit);
}

namespace {

std::atomic<TickClock*> installedClock{nullptr};

}  // namespace

TickClock& tickClock() {
    static SteadyTickClock realClock;
    TickClock* clock = installedClock.load();
    return clock ? *clock : realClock;
}

void setTickClock(TickClock* clock) {
    installedClock.store(clock);
}

}  // namespace platform
