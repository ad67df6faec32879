#pragma once
// The measuring cycle that the storage rates of the loggers allow.

#include <algorithm>
#include <cstdint>

namespace foundation::time {

// Seconds of the measuring cycle for the smallest storage rate of the loggers in milliseconds: at
// least 1 s, whole seconds.
inline std::int32_t CalcBrannorCycle(std::int32_t smallestStorageRateMs) {
    return std::max<std::int32_t>(smallestStorageRateMs, 1000) / 1000;
}

}  // namespace foundation::time
