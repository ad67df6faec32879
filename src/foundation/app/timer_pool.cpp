/*
 * Serves many repeating timers from one single-shot QTimer. reschedule sets wake_ to the earliest
 * due time, fireDue runs what has come due and reschedules, and every change to timers_ ends in
 * reschedule as well. With a replaced clock wake_ stays stopped and the caller drives fireDue.
 */
#include "foundation/app/timer_pool.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace foundation::app {
namespace {

constexpr int kMaxHandle = 32767;

}  // namespace

std::int64_t steadyMilliseconds() {
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

TimerPool::TimerPool(QObject* parent) : QObject(parent) {
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &TimerPool::fireDue);
}

std::int64_t TimerPool::now() const {
    return clock_ ? clock_() : steadyMilliseconds();
}

int TimerPool::add(int intervalMs, Callback callback, const void* owner) {
    if (intervalMs <= 0 || !callback || timers_.size() >= static_cast<std::size_t>(kMaxHandle))
        return -1;
    int handle = lastHandle_;
    // Counts on from the last handle, wraps from 32767 to 1 and skips numbers in use. The size
    // check above guarantees a free one, so the loop ends.
    do {
        handle = handle >= kMaxHandle ? 1 : handle + 1;
    } while (timers_.count(handle) != 0);
    lastHandle_ = handle;
    const std::int64_t t = now();
    timers_.emplace(handle, Entry{intervalMs, std::move(callback), owner, t, t + intervalMs});
    reschedule();
    return handle;
}

void TimerPool::remove(int handle) {
    if (timers_.erase(handle) != 0)
        reschedule();
}

void TimerPool::removeOwner(const void* owner) {
    std::erase_if(timers_, [owner](const auto& item) { return item.second.owner == owner; });
    reschedule();
}

void TimerPool::setClock(Clock clock) {
    clock_ = std::move(clock);
    // Times of the old and the new clock cannot be compared, so every timer starts afresh: one of
    // 500 ms is due at t + 500 and its elapsed time counts from zero.
    const std::int64_t t = now();
    for (auto& [handle, entry] : timers_) {
        entry.started = t;
        entry.due = t + entry.interval;
    }
    reschedule();
}

void TimerPool::fireDue() {
    const std::int64_t t = now();
    // Handles are gathered first, since a callback may add or remove timers and so upset a walk
    // over the map.
    std::vector<int> due;
    for (const auto& [handle, entry] : timers_) {
        if (entry.due <= t)
            due.push_back(handle);
    }
    for (int handle : due) {
        auto it = timers_.find(handle);
        if (it == timers_.end() || it->second.due > t)
            continue;  // removed or re-added meanwhile
        // Moved on before the callback runs, so a nested fireDue does not run it again for the
        // same tick. Counted from t: a 500 ms timer due at 1000 but run at 1300 is next due at
        // 1800.
        it->second.due = t + it->second.interval;
        // A copy: the callback may remove its own timer.
        const Callback callback = it->second.callback;
        callback(handle, it->second.interval, t - it->second.started);
    }
    reschedule();
}

void TimerPool::reschedule() {
    if (clock_ || timers_.empty()) {
        wake_.stop();
        return;
    }
    std::int64_t next = timers_.begin()->second.due;
    for (const auto& [handle, entry] : timers_)
        next = std::min(next, entry.due);
    // An overdue timer would give a negative wait; zero lets it fire as soon as the event loop is
    // reached.
    wake_.start(static_cast<int>(std::max<std::int64_t>(0, next - now())));
}

}  // namespace foundation::app
