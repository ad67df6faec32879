#pragma once
// The tick clock of a plug-in's job. The program runs on real 55 ms ticks; the test-only value
// "TimeScale" below the plug-ins' key (a whole number, 1 when missing) makes the ticks that many
// times shorter, so runs through the loaded libraries against the simulated controller last seconds
// instead of minutes.

#include "platform/tick_clock.h"

#include <memory>

namespace plugins::common {

inline constexpr char kTimeScaleValue[] = "TimeScale";

std::unique_ptr<platform::TickClock> makeJobClock();

}  // namespace plugins::common
