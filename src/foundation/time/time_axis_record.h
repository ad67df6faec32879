#pragma once
// Comparison of two time-axis settings records of the diagrams (62 bytes: start, end, main and
// auxiliary interval index, label format String[30], then flag bytes).

#include <cstdint>
#include <span>

namespace foundation::time {

// 0 when the records agree in start, end, both interval indexes, the label format and the flag bytes
// at offsets 43, 44, 48, 49 and 50; else -1. A record shorter than 51 bytes never agrees.
int AxisCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace foundation::time
