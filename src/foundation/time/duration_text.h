#pragma once
// Durations written as text.

#include <QString>

#include <cstdint>

namespace foundation::time {

// A duration h:mm:ss in seconds (hours not limited to 24); 0 unless hours, minutes and seconds are
// numbers and minutes and seconds at most 59.
std::int32_t MakeLongTimeNoCarry(const QString& text);

}  // namespace foundation::time
