/*
 * Scales values to 16-bit words and back; both directions share width(), and the two value-to-word
 * functions end in lowWord, which does the rounding and the cut to 16 bits.
 */
#include "logger/images/value_words.h"

#include <cmath>

namespace logger::images {

namespace {

// Rounds half to even in extended precision and keeps the low 16 bits of the whole number.
std::uint16_t lowWord(long double exact) {
    // Infinity and NaN must be caught here, and huge numbers below, because converting them to a
    // 64-bit integer is undefined.
    if (!std::isfinite(exact))
        return 0;
    const long double rounded = std::nearbyint(exact);
    if (std::fabs(rounded) > 9.0e18L)
        return 0;
    // Nothing is clamped: -1 becomes 65535.
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(rounded) & 0xFFFF);
}

long double width(float min, float max) {
    return static_cast<long double>(max) - static_cast<long double>(min);
}

}  // namespace

// On 0..100 the value 50 gives 32760.
std::uint16_t berechneWordValue(float value, float min, float max) {
    const long double w = width(min, max);
    if (w == 0)
        return 0;
    return lowWord((static_cast<long double>(value) - min) * kWordSpan / w);
}

// No min is subtracted: 10 on -50..50 gives 6552.
std::uint16_t berechneWordValueHysterese(float value, float min, float max) {
    const long double w = width(min, max);
    if (w == 0)
        return 0;
    return lowWord(kWordSpan / w * static_cast<long double>(value));
}

float wordToSingle(std::uint16_t word, float min, float max) {
    return static_cast<float>(static_cast<long double>(min) + width(min, max) / kWordSpan * word);
}

float hysteresisWordToSingle(std::uint16_t word, float min, float max) {
    return static_cast<float>(width(min, max) / kWordSpan * word);
}

}  // namespace logger::images
