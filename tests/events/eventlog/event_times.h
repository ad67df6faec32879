#pragma once
// Event times for the event log tests: a calendar time as the store's seconds.

#include "foundation/time/rlm.h"

#include <cstdint>

namespace events::eventlog::test {

inline std::int32_t secs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(mo, d, s, mi, h, y);
}

}  // namespace events::eventlog::test
