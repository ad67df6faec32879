#pragma once
// A wait counted in ticks of the tick clock that keeps the waiting thread's events running.

#include <cstdint>

namespace foundation::time {

// Waits n ticks of 55 ms while the thread's events keep running (on the main thread a local event
// loop; on other threads a plain wait). Like every timer of the tick clock it ends once the clock has
// gone beyond its start tick plus n.
void DelayTicks(std::int64_t ticks);

}  // namespace foundation::time
