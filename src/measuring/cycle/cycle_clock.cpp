/*
 * Passes wall time and the held cycle time through to the shared date/time service and takes
 * intervals from the steady clock. The object has no state, so separate instances see the same
 * held time.
 */
#include "measuring/cycle/cycle_clock.h"

#include "foundation/time/rlm.h"

#include <chrono>

namespace measuring::cycle {

std::int32_t RlmCycleClock::now() {
    return foundation::time::rlm().GMD();
}
void RlmCycleClock::hold(std::int32_t time) {
    foundation::time::rlm().Set_GMD(time);
}
std::int32_t RlmCycleClock::held() {
    return foundation::time::rlm().GetTimeHolded();
}
std::int64_t RlmCycleClock::monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace measuring::cycle
