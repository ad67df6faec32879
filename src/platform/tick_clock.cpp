#include "platform/tick_clock.h"

#include <algorithm>

#include "platform/event_wait.h"

namespace platform {

TickClock::~TickClock() = default;

void TickClock::addWaiter(WaitPoint* point) const {
    std::lock_guard lock(waitersLock_);
    waiters_.push_back(point);
}

void TickClock::removeWaiter(WaitPoint* point) const {
    std::lock_guard lock(waitersLock_);
    auto it = std::find(waiters_.begin(), waiters_.end(), point);
    if (it != waiters_.end())
        waiters_.erase(it);
}

void TickClock::wakeWaiters() const {
    std::lock_guard lock(waitersLock_);
    for (WaitPoint* point : waiters_)
        point->wake();
}

SteadyTickClock::SteadyTickClock(std::chrono::nanoseconds tickLength)
    : start_(std::chrono::steady_clock::now()), tickLength_(tickLength) {}

std::int64_t SteadyTickClock::now() const {
    return (std::chrono::steady_clock::now() - start_) / tickLength_;
}

std::optional<TickClock::Moment> SteadyTickClock::momentOf(std::int64_t tick) const {
    return start_ + std::chrono::duration_cast<Moment::duration>(tickLength_ * tick);
}

void ManualTickClock::advance(std::int64_t ticks) {
    ticks_.fetch_add(ticks);
    wakeWaiters();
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
