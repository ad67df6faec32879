/*
 * Throttles how often the logger clocks are set and remembers recently measured cycle times.
 * CouldSetNext records the new time before the clock is actually set, so a caller whose setting
 * then fails has to call RevertLastSetting to undo it. MultiCouldSetNext only asks and leaves the
 * state alone. Each class guards its own state with its own mutex.
 */
#include "logger/protocol/clock_throttle.h"

#include "foundation/settings/accessors.h"
#include "foundation/time/time_scale.h"

#include <algorithm>

namespace logger::protocol {

namespace {
constexpr std::int32_t kInvalid = foundation::time::kInvalidTime;

// Whether the clock may be set again: never when the interval is 0 units, always when it was never
// set, otherwise once the interval has passed since the last setting.
bool intervalPassed(std::int32_t last, std::int32_t now, int units) {
    if (units == 0)
        return false;
    // The sum is formed in 64 bits so that a late time plus the interval cannot overflow. With 6
    // units and last = 100000 the answer turns true at 127600.
    return last == kInvalid ||
           std::int64_t{now} >= std::int64_t{last} + std::int64_t{units} * TLastTimeSet::kSecondsPerUnit;
}

}  // namespace

TLastTimeSet& TLastTimeSet::LastTimeSet() {
    // resetForTesting gives last_ and previous_ their first values, as they have no initializer.
    // The object is never deleted, so it stays usable during program exit.
    static TLastTimeSet* instance = [] {
        auto* t = new TLastTimeSet;
        t->resetForTesting();
        return t;
    }();
    return *instance;
}

void TLastTimeSet::resetForTesting() {
    std::lock_guard l(lock_);
    last_ = previous_ = kInvalid;
    oneShot_ = false;
    testTimeSync_ = -1;
}

void TLastTimeSet::setTimeSyncForTesting(int units) {
    std::lock_guard l(lock_);
    testTimeSync_ = units;
}

// Takes no lock, so callers must already hold lock_. A test value of 0 counts as set; only a
// negative one falls back to the settings.
int TLastTimeSet::timeSync() const {
    if (testTimeSync_ >= 0)
        return testTimeSync_;
    return foundation::settings::cachedSettings().timeSyncHours;
}

bool TLastTimeSet::CouldSetNext(std::int32_t now) {
    std::lock_guard l(lock_);
    // Tested before the interval, so an explicit setting passes even with 0 units.
    if (oneShot_) {
        oneShot_ = false;
        previous_ = last_;
        last_ = now;
        return true;
    }
    if (!intervalPassed(last_, now, timeSync()))
        return false;
    previous_ = last_;
    last_ = now;
    return true;
}

bool TLastTimeSet::MultiCouldSetNext(std::int32_t now) const {
    std::lock_guard l(lock_);
    return intervalPassed(last_, now, timeSync());
}

void TLastTimeSet::SetOneShotThrough(bool flag) {
    std::lock_guard l(lock_);
    oneShot_ = flag;
}

// Goes back one setting only; a second call in a row changes nothing more.
void TLastTimeSet::RevertLastSetting() {
    std::lock_guard l(lock_);
    last_ = previous_;
}

void TTimeQueue::PushTime(std::int32_t time) {
    std::lock_guard l(lock_);
    // Trimming comes before the push, which is why 3601 entries can remain.
    while (times_.size() > kKeep)
        times_.pop_front();
    times_.push_back(time);
}

bool TTimeQueue::isInQueue(std::int32_t time) const {
    std::lock_guard l(lock_);
    return std::find(times_.begin(), times_.end(), time) != times_.end();
}

void TTimeQueue::Clear() {
    std::lock_guard l(lock_);
    times_.clear();
}

std::size_t TTimeQueue::size() const {
    std::lock_guard l(lock_);
    return times_.size();
}

TTimeQueue& timeQueue() {
    static TTimeQueue queue;
    return queue;
}

}  // namespace logger::protocol
