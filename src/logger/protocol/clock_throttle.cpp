#include "logger/protocol/clock_throttle.h"

#include "foundation/settings/ini.h"
#include "foundation/time/time_scale.h"

#include <algorithm>

namespace logger::protocol {

namespace {
constexpr std::int32_t kInvalid = foundation::time::kInvalidTime;
}

TLastTimeSet& TLastTimeSet::LastTimeSet() {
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

int TLastTimeSet::timeSync() const {
    if (testTimeSync_ >= 0)
        return testTimeSync_;
    return foundation::settings::ReadIniInteger("ZEIT", "TIMESYNC", 6);
}

bool TLastTimeSet::CouldSetNext(std::int32_t now) {
    std::lock_guard l(lock_);
    if (oneShot_) {
        oneShot_ = false;
        previous_ = last_;
        last_ = now;
        return true;
    }
    const int units = timeSync();
    if (units == 0)
        return false;
    if (last_ == kInvalid ||
        std::int64_t{now} >= std::int64_t{last_} + std::int64_t{units} * kSecondsPerUnit) {
        previous_ = last_;
        last_ = now;
        return true;
    }
    return false;
}

bool TLastTimeSet::MultiCouldSetNext(std::int32_t now) const {
    std::lock_guard l(lock_);
    const int units = timeSync();
    if (units == 0)
        return false;
    return last_ == kInvalid ||
           std::int64_t{now} >= std::int64_t{last_} + std::int64_t{units} * kSecondsPerUnit;
}

void TLastTimeSet::SetOneShotThrough(bool flag) {
    std::lock_guard l(lock_);
    oneShot_ = flag;
}

void TLastTimeSet::RevertLastSetting() {
    std::lock_guard l(lock_);
    last_ = previous_;
}

void TTimeQueue::PushTime(std::int32_t time) {
    std::lock_guard l(lock_);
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
