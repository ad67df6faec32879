#pragma once
// Waiting on the main thread with a limit that a busy machine does not run out: the limit is counted
// in ticks of an IdleTickClock, which stand still while the test program or a process it started has
// work to do or waits for a processor. Needs vrg_test_rig.

#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"

#include <cstdint>
#include <functional>

namespace testsupport {

// Real time after which a wait gives up even while the clock stands: only a test whose processes
// never rest gets there.
inline constexpr int kBusyWaitLimitMs = 10 * 60 * 1000;

// Runs the main thread's events until done() holds; false when the clock has ticked limitTicks times
// first.
inline bool pumpUntil(const std::function<bool()>& done, const IdleTickClock& clock,
                      std::int64_t limitTicks) {
    const std::int64_t end = clock.now() + limitTicks;
    pumpUntil([&] { return done() || clock.now() >= end; }, kBusyWaitLimitMs);
    return done();
}

}  // namespace testsupport
