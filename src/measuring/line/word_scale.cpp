/*
 * Converts values to and from their two stored forms, a 16-bit step within a range and a 32-bit
 * float. Both directions of the word form share one marker table, so a marker written as its
 * reserved word comes back as the same value. Measurements are clamped below the reserved words,
 * and wordToValue is a one-word use of WordScale.
 */
#include "measuring/line/word_scale.h"

#include "foundation/time/markers.h"

#include <cmath>
#include <limits>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

struct MarkerWord {
    double value;
    std::uint16_t word;
};
// In the order the markers are compared on writing.
constexpr MarkerWord kMarkerWords[] = {
    {ft::kNoValue, ft::kWordNoValue},
    {ft::kDeviceErrorK, ft::kWordDeviceErrorK},
    {ft::kDeviceErrorD, ft::kWordDeviceErrorD},
    {ft::kDeviceErrorX, ft::kWordDeviceErrorX},
    {ft::kPumpStart, 0xFFF7},
    {ft::kPumpStop, 0xFFF8},
};
constexpr std::uint16_t kWordFFFD = 0xFFFD;

}  // namespace

bool markerWord(double value, std::uint16_t& word) {
    for (const MarkerWord& m : kMarkerWords) {
        if (value == m.value) {
            word = m.word;
            return true;
        }
    }
    return false;
}

std::uint16_t valueToWord(double value, float low, float high) {
    std::uint16_t word = 0;
    if (markerWord(value, word)) {
        return word;
    }
    if (std::isnan(value) || ft::compWrongData(value)) {
        return ft::kWordNoValue;
    }
    // Widening before subtracting keeps a range of two large floats from overflowing or losing
    // digits. In the range 0 to 100, 25 becomes 25 * 65520 / 100 = 16380; a falling range works
    // too, since numerator and span change sign together.
    const long double span = static_cast<long double>(high) - static_cast<long double>(low);
    if (span == 0.0L || !std::isfinite(span)) {
        return 0;
    }
    const long double steps =
        std::nearbyint((static_cast<long double>(value) - low) * ft::kRawFullScale / span);
    if (!(steps > 0.0L)) {  // also -inf
        return 0;
    }
    if (steps >= ft::kRawFullScale) {
        return ft::kRawFullScale;
    }
    return static_cast<std::uint16_t>(steps);
}

bool isValueWord(std::uint16_t word) {
    if (word <= ft::kRawFullScale || word == kWordFFFD)
        return true;
    for (const MarkerWord& m : kMarkerWords) {
        if (word == m.word)
            return true;
    }
    return false;
}

double wordToValue(std::uint16_t word, float low, float high, bool noValueForFFFD) {
    return WordScale(low, high).value(word, noValueForFFFD);
}

WordScale::WordScale(float low, float high)
    : low_(low), step_((static_cast<long double>(high) - static_cast<long double>(low)) / ft::kRawFullScale) {}

double WordScale::value(std::uint16_t word, bool noValueForFFFD) const {
    if (word <= ft::kRawFullScale) {  // every marker word lies above full scale
        return measured(word);
    }
    for (const MarkerWord& m : kMarkerWords) {
        if (word == m.word) {
            return m.value;
        }
    }
    if (word == kWordFFFD && noValueForFFFD) {
        return ft::kNoValue;
    }
    // Reached by 0xFFFD without the flag and by undefined words: in the range 0 to 100, 0xFFFD
    // gives about 100.02.
    return measured(word);
}

float valueToFloat(double value) {
    if (std::isnan(value) || ft::compWrongData(value)) {
        return ft::kSingleMarker;
    }
    // Converting a double beyond the float range is undefined in C++, hence the limits before the
    // cast.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) {
        return static_cast<float>(kLargest);
    }
    if (value < -kLargest) {
        return static_cast<float>(-kLargest);
    }
    return static_cast<float>(value);
}

double floatToValue(float stored) {
    // The test is >= rather than equality, so float's largest value, which lies above the marker,
    // also reads as no value.
    if (stored >= ft::kSingleMarker || std::isnan(stored)) {
        return ft::kNoValue;
    }
    return stored;
}

}  // namespace measuring::line
