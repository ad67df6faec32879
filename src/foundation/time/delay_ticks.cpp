/*
 * Hands the tick count unchanged to the platform layer's wait.
 */
#include "foundation/time/delay_ticks.h"

#include "platform/event_wait.h"

namespace foundation::time {

void DelayTicks(std::int64_t ticks) {
    platform::waitTicks(ticks);
}

}  // namespace foundation::time
