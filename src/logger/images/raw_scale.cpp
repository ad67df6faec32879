/*
 * Converts linearly between raw words and physical values.
 */
#include "logger/images/raw_scale.h"

#include <algorithm>
#include <cmath>

namespace logger::images {

double rawToValue(double min, double max, std::uint16_t raw) {
    return min + rawSpanToValue(min, max, raw);
}

double rawSpanToValue(double min, double max, std::uint16_t raw) {
    return (max - min) * raw / kRawFullScale;
}

std::uint16_t valueToRaw(double min, double max, double value) {
    // Equal limits would divide by zero, and a NaN value would pass through clamp into an
    // undefined integer conversion.
    if (!(max != min) || std::isnan(value))
        return 0;
    // For 0 to 100, the value 50 gives 32760.
    const double raw = std::nearbyint((value - min) * kRawFullScale / (max - min));
    return static_cast<std::uint16_t>(std::clamp(raw, 0.0, static_cast<double>(kRawFullScale)));
}

}  // namespace logger::images
