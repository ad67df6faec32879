#pragma once
// A hand-set clock, cycle settings and time queue for driving the cycle controller tick by tick.

#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "measuring/cycle/cycle_clock.h"
#include "measuring/local_time_fixture.h"
#include "measuring/services.h"

#include <cstdint>
#include <deque>

namespace measuring::testing {

// Time in milliseconds on the system time scale; now() drops the milliseconds as TRlm does.
class FakeCycleClock final : public cycle::CycleClock {
public:
    explicit FakeCycleClock(std::int32_t seconds) : ms_(static_cast<std::int64_t>(seconds) * 1000) {}
    std::int32_t now() override {
        return static_cast<std::int32_t>(ms_ >= 0 ? ms_ / 1000 : (ms_ - 999) / 1000);
    }
    void hold(std::int32_t time) override { held_ = time; }
    std::int32_t held() override { return held_; }

    std::int64_t monotonicMs() override { return monotonicMs_; }

    // Time passes up to the given time ...
    void set(std::int32_t seconds) { advanceMs(static_cast<std::int64_t>(seconds) * 1000 - ms_); }
    void advanceMs(std::int64_t ms) {
        ms_ += ms;
        monotonicMs_ += ms;
    }
    // ... or someone sets the wall clock by the given seconds; the monotonic clock stays.
    void step(std::int64_t seconds) { ms_ += seconds * 1000; }

private:
    std::int64_t ms_;
    std::int64_t monotonicMs_ = 0;
    std::int32_t held_ = foundation::time::kInvalidTime;
};

class FakeCycleSettings final : public CycleSettings {
public:
    std::int32_t zyklus = 60;
    std::int32_t anfang = foundation::time::kInvalidTime;
    std::int32_t ende = foundation::time::kInvalidTime;
    std::int32_t relEnde = foundation::time::kInvalidTime;

    std::int32_t getZyklusZeit() const override { return zyklus; }
    std::int32_t getAnfangsZeit() const override { return anfang; }
    void SetAnfangsZeit(std::int32_t time) override { anfang = time; }
    std::int32_t getEndeZeit() const override { return ende; }
    void SetEndeZeit(std::int32_t time) override { ende = time; }
    std::int32_t getRelEndeZeit() const override { return relEnde; }
};

// At most 3601 entries, as the real queue keeps.
class FakeTimeQueue final : public TimeQueue {
public:
    bool isInQueue(std::int32_t time) const override {
        for (std::int32_t t : times) {
            if (t == time) {
                return true;
            }
        }
        return false;
    }
    void forgetTimes() override { times.clear(); }
    void PushTime(std::int32_t time) {
        while (times.size() > 3600) {
            times.pop_front();
        }
        times.push_back(time);
    }
    std::deque<std::int32_t> times;
};

}  // namespace measuring::testing
