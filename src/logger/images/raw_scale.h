#pragma once
// The raw scale of measured values, alarm limits and hysteresis words: raw 0 is the channel's
// measured-quantity minimum, raw 65520 its maximum; 0xFFFD marks a limit that is not set.

#include "foundation/time/markers.h"

#include <cstdint>

namespace logger::images {

using foundation::time::kRawFullScale;

// min + (max - min) * raw / 65520.
double rawToValue(double min, double max, std::uint16_t raw);
// A span on the scale (hysteresis): (max - min) * raw / 65520.
double rawSpanToValue(double min, double max, std::uint16_t raw);
// (value - min) * 65520 / (max - min), rounded half to even. Values outside the range are held at its
// ends and an empty range gives 0, so the word never wraps into the marker values.
std::uint16_t valueToRaw(double min, double max, double value);

}  // namespace logger::images
