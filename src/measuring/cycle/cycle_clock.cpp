#include "measuring/cycle/cycle_clock.h"

#include "foundation/time/rlm.h"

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

}  // namespace measuring::cycle
