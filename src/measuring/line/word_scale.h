#pragma once
// Stored form of a value. Lines of device channels keep each value as a 16-bit word over the
// channel's display range divided into 65520 steps; the words above that are reserved for markers.
// Every other line keeps a 32-bit float, with one float standing for every marker.

#include <cstdint>

namespace measuring::line {

// The reserved word of a marker value, or nothing for a value that has none.
bool markerWord(double value, std::uint16_t& word);

// Round((value - low) * 65520 / (high - low)), halves to the even step, for a measurement;
// the reserved word for a marker. A value outside the range is held at the range's ends (step 0 or
// 65520), so that it can never turn into a marker word; an empty range gives step 0. A marker
// without a word of its own (1.7e307, 1.7e303, or any other value from 1.7e301 up) and a value that
// is no number are stored as "no value" (0xFFF3).
std::uint16_t valueToWord(double value, float low, float high);

// Whether the stored word is one the document format defines: a measurement (0 to 65520), a marker's
// reserved word (0xFFF3 to 0xFFF8) or 0xFFFD, the "no value" word of device lines that earlier
// writers stored. No writer produces any other word; it stands for no measured value.
bool isValueWord(std::uint16_t word);

// low + (high - low) / 65520 * word in extended precision; a reserved word gives its marker.
// 0xFFFD reads as "no value" when noValueForFFFD is set (device lines, not merged lines); any other
// word above 65520 reads as the value it scales to, as the stored word says.
double wordToValue(std::uint16_t word, float low, float high, bool noValueForFFFD);

// What wordToValue gives for the words of one range that are no markers (at or below 65520), with
// the step worked out once: for callers that convert many words of one range, as a painter does.
class WordScale {
public:
    WordScale(float low, float high);
    double measured(std::uint16_t word) const { return static_cast<double>(low_ + step_ * word); }
    // wordToValue of any word of the range, markers included.
    double value(std::uint16_t word, bool noValueForFFFD) const;
    // The sum of `count` measured values whose words add up to wordSum, in extended precision.
    long double sumOf(std::int32_t count, double wordSum) const { return low_ * count + step_ * wordSum; }

private:
    long double low_;
    long double step_;
};

// Float form: a marker (or a value that is no number) is stored as 3.4e38; a finite value beyond the
// float range is held at its largest magnitude, which then reads back as "no value".
float valueToFloat(double value);
// 3.4e38 and above read as "no value" (1.7e308).
double floatToValue(float stored);

}  // namespace measuring::line
