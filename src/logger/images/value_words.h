#pragma once
// Value words: alarm limits, pre-alarm limits and hysteresis are stored as 16-bit words over the
// channel's display range (0 the display minimum, 65520 the display maximum, kRawNotSet a limit that
// is off). These are the conversions from values to words and back to the single-precision values the
// configuration shows; the value texts beside them (value_texts.h) turn words into shown texts.

#include <cstdint>

namespace logger::images {

// The span of one word step is 65520 words over the display range.
inline constexpr std::uint16_t kWordSpan = 65520;

// round((value - min) * 65520 / (max - min)), computed in extended precision, rounded half to even
// and kept as its low 16 bits. A range of no width (or a result that is no number) gives 0.
std::uint16_t berechneWordValue(float value, float min, float max);
// round(65520 / (max - min) * value), half to even, low 16 bits; 0 on a range of no width.
std::uint16_t berechneWordValueHysterese(float value, float min, float max);

// The value a word stands for (BerechneFloatValue), rounded to single precision. The off word gives
// the value of its number like any other word; callers test for kRawNotSet first.
float wordToSingle(std::uint16_t word, float min, float max);
float hysteresisWordToSingle(std::uint16_t word, float min, float max);

}  // namespace logger::images
