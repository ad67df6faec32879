#include "measuring/line/word_scale.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ft = foundation::time;
using namespace measuring::line;

namespace {

struct WordCase {
    double value;
    std::uint16_t word;
};

TEST(WordScale, ValuesOnTheRangeMinus50To150) {
    const WordCase cases[] = {
        {-50.0, 0},
        {150.0, 65520},
        {50.0, 32760},
        // Outside the range the step is held at the ends instead of wrapping into marker words.
        {150.1, 65520},
        {1e300, 65520},
        {-50.1, 0},
        {-1e300, 0},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(valueToWord(c.value, -50.0f, 150.0f), c.word) << c.value;
    }
    // Halves go to the even step (a range of one unit per step keeps the halves exact).
    EXPECT_EQ(valueToWord(0.5, 0.0f, 65520.0f), 0);
    EXPECT_EQ(valueToWord(1.5, 0.0f, 65520.0f), 2);
    EXPECT_EQ(valueToWord(2.5, 0.0f, 65520.0f), 2);
    EXPECT_NEAR(wordToValue(32760, -50.0f, 150.0f, true), 50.0, 1e-12);
    EXPECT_DOUBLE_EQ(wordToValue(0, -50.0f, 150.0f, true), -50.0);
    EXPECT_NEAR(wordToValue(65520, -50.0f, 150.0f, true), 150.0, 1e-12);
}

TEST(WordScale, AValueJustBeyondTheRangeNeverBecomesAMarkerWord) {
    // 65523 steps would be 0xFFF3, "sensor broken", if the step count were kept as its low 16 bits.
    const double justAbove = -50.0 + 200.0 / 65520 * 0xFFF3;
    EXPECT_EQ(valueToWord(justAbove, -50.0f, 150.0f), 65520);
    const double wrapsToFFF8 = -50.0 + 200.0 / 65520 * (65536.0 + 0xFFF8);
    EXPECT_EQ(valueToWord(wrapsToFFF8, -50.0f, 150.0f), 65520);
}

TEST(WordScale, MarkersHaveTheirReservedWordsWhateverTheRange) {
    const WordCase markers[] = {
        {ft::kNoValue, 0xFFF3},      {ft::kDeviceErrorK, 0xFFF4}, {ft::kDeviceErrorD, 0xFFF6},
        {ft::kDeviceErrorX, 0xFFF5}, {ft::kPumpStart, 0xFFF7},    {ft::kPumpStop, 0xFFF8},
    };
    for (const WordCase& m : markers) {
        EXPECT_EQ(valueToWord(m.value, -50.0f, 150.0f), m.word) << m.value;
        EXPECT_EQ(valueToWord(m.value, 0.0f, 1.0f), m.word) << m.value;
        EXPECT_EQ(wordToValue(m.word, -50.0f, 150.0f, true), m.value) << m.word;
        EXPECT_EQ(wordToValue(m.word, -50.0f, 150.0f, false), m.value) << m.word;
    }
    // 0xFFFD is "no value" on device lines only; merged lines scale it.
    EXPECT_EQ(wordToValue(0xFFFD, -50.0f, 150.0f, true), ft::kNoValue);
    EXPECT_NEAR(wordToValue(0xFFFD, 0.0f, 65520.0f, false), 0xFFFD, 1e-9);
}

TEST(WordScale, MarkersWithoutAWordAndNonNumbersAreStoredAsNoValue) {
    for (double v : {ft::kNoNumber, ft::kMarkerO, 5e305, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(valueToWord(v, -50.0f, 150.0f), 0xFFF3) << v;
    }
    // An empty range has no steps.
    EXPECT_EQ(valueToWord(7.0, 3.0f, 3.0f), 0);
}

TEST(WordScale, FloatLinesKeepFloatPrecisionAndOneMarker) {
    EXPECT_EQ(floatToValue(valueToFloat(12.3456789)), static_cast<double>(12.3456789f));
    EXPECT_NE(floatToValue(valueToFloat(12.3456789)), 12.3456789);
    for (double marker : {ft::kNoValue, ft::kPumpStart, ft::kPumpStop, ft::kNoNumber}) {
        EXPECT_EQ(valueToFloat(marker), 3.4e38f);
        EXPECT_EQ(floatToValue(valueToFloat(marker)), ft::kNoValue);
    }
    EXPECT_EQ(floatToValue(valueToFloat(1e300)), ft::kNoValue);
    EXPECT_EQ(floatToValue(valueToFloat(-1e300)), static_cast<double>(-std::numeric_limits<float>::max()));
}

}  // namespace
